# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_SYSTEM_DEVICESETUP_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DeviceSetupBlock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ByteImageFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup_edits.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup_file.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup_tick.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup_p.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FormDeviceSetup.ui
)
