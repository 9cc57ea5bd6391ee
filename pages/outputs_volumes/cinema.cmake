# The cinema page, the surround page and the four volume pages.
set(VD_PAGES_OUTPUTS_VOLUMES_CINEMA_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/SideRatioTexts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCinemaVol.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCinemaVol.ui
)
