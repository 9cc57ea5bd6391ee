# The program image, its byte map, program names, the lock flags and the
# 8-bit text helper.
set(DEVICE_IMAGE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramImageAssembly.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LockFlags.cpp
)
