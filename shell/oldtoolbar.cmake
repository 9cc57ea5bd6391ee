# The older tool bar.
set(SHELL_OLDTOOLBAR_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetButtons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetButtons.ui)
