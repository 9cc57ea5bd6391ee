# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_PAGES_MUSIC_MIC_MUSICMIC_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PageTexts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMainParams.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMainParams.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeParams.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeParams.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect_editor.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect_params.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect_tick.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect_p.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeEffect.ui
)
