set(CONTROLS_CURVE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/BiquadResponse.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CCoordinateCalculator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CChannelCalculator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CPEQCalculator.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CXoverCalculator.cpp
)
