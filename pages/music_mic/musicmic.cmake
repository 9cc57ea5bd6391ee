# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_PAGES_MUSIC_MIC_MUSICMIC_SOURCES)
