# Sources: absolute paths, e.g. ${CMAKE_CURRENT_SOURCE_DIR}/Foo.cpp and Foo.ui
set(VD_OUTPUTS_OUTPUTS_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel.h
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel.ui
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel_refresh.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel_reset.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CWidgetOutChannel_tick.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/OutChannelControls.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/OutChannelPending.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/OutChannelTables.cpp)
