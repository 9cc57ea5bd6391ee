# The response graph panel and the rules of dragging on it.
set(CONTROLS_GRAPH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CrossoverStepTable.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetGraph.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetGraph.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/FramePacer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GraphDragRules.cpp)
