# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_PAGES_OUTPUTS_VOLUMES_MODES_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMainVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMainVol.ui
)
