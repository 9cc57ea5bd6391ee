# vd_add_library(<name> SOURCES <files...> LIBS <targets...>)
# One static library per folder; the folder itself is on the include path
# together with the project root. A folder without sources yet is an
# interface library so that the rest of the tree still configures.
function(vd_add_library name)
    cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
    if(L_SOURCES)
        add_library(${name} STATIC ${L_SOURCES})
        # Forms are bases of public classes, so their generated headers are public too.
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
        target_link_libraries(${name} PUBLIC ${L_LIBS})
        # The panels, pages and model link each other; repeat the cycle on
        # the link line often enough for every member to find the others.
        set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_LIBS})
    endif()
endfunction()
