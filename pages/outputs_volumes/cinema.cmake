# The cinema page, the surround page and the four volume pages.
set(VD_PAGES_OUTPUTS_VOLUMES_CINEMA_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/SideRatioTexts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCinemaVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCinemaVol.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSurroundParams.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSurroundParams.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/CGainStripPage.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormMikeVol.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCenterVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCenterVol.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubVol.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSurroundVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSurroundVol.ui
)
