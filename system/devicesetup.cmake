# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_SYSTEM_DEVICESETUP_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DeviceSetupBlock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ByteImageFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup.ui
)
