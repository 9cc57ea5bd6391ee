# The parameter model and its local program store.
set(DEVICE_MODEL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CLocalDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLocalDevice_channels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLocalDevice_programs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLocalDevice_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CLocalProgramStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterImage.cpp
)
