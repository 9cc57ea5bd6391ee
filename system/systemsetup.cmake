# The system setup page (code tables, their files, the lock tab) and the
# older lock page.
set(VD_SYSTEM_SYSTEMSETUP_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CodeTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/IrKeyTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Rs232CommandTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TableFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LockRecord.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LockPanel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TabScroll.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSystemSetup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSystemSetup.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSystemLockA.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSystemLockA.ui)
