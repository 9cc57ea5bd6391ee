# The device proxy and its command table.
set(DEVICE_PROXY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProtocolCommandTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CRemoteDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CRemoteDevice_send.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CRemoteDevice_reply.cpp
)
