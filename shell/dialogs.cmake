# Dialogs: the run-time forms, the communication test and the About box.
set(SHELL_DIALOG_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/RuntimeForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LockPassword.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CDialogLock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CDialogChCopy.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CDialogMessage.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CDialogInput.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogAbout.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogAbout.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogComm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DialogComm.ui)
