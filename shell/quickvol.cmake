# The quick volume strip and the global hot keys (X11 grabs through XCB).
set(SHELL_QUICKVOL_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CGlobalShortcut.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/X11ShortcutGrabs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Form3Vol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Form3Vol.ui)
