# The program page and its name dialog.
set(VD_PROGRAMS_PROGPAGE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg_buttons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg_tick.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg_transfers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg_p.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FormProg.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogInputStr.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogInputStr.ui
)
