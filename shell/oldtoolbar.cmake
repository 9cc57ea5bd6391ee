# The older tool bar.
set(SHELL_OLDTOOLBAR_SOURCES)
