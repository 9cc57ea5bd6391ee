# Program, effect preset and whole-unit files.
set(VD_PROGRAMS_FILES_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ProgramFileIo.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CProgramFiles.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWholeUnitFile.cpp
)
