# Sub and centre pages. Sources: absolute paths.
set(VD_PAGES_OUTPUTS_VOLUMES_SUBCENTRE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PageValueSteps.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams_edits.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams_refresh.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams_tick.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams_p.h
    ${CMAKE_CURRENT_SOURCE_DIR}/FormSubParams.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCenterParams.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FormCenterParams.ui
)
