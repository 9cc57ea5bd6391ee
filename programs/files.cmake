# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_PROGRAMS_FILES_SOURCES)
