# The auxiliary dialog and the logo dialog.
set(SHELL_AUXLOGO_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/AuxDialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AuxDialog.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/Dialogsec.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Dialogsec.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/LogoBitmap.cpp)
