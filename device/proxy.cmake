# The device proxy and its command table.
set(DEVICE_PROXY_SOURCES
    ProtocolCommandTable.cpp
)
