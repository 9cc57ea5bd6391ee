# The program image, its byte map, the lock flags and the 8-bit text helper.
set(DEVICE_IMAGE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cpp
)
