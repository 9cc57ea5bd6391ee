# vd_add_library(<name> SOURCES <files...> LIBS <targets...> [PRIVATE <targets...>])
# One static library per folder. Its include path is its own folder and its
# generated forms, and whoever links it gets the same: a folder sees its own
# headers and those of the libraries it links (LIBS, all below it), never a
# header of a folder above. PRIVATE libraries stay out of the dependers' view.
# scripts/check-layers holds each library to that: its links, include
# folders and sources.
function(vd_add_library name)
    cmake_parse_arguments(L "" "" "SOURCES;LIBS;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    # Forms are bases of public classes, so their generated headers are public too.
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC ${L_LIBS} PRIVATE ${L_PRIVATE})
    # The Qt headers most of its files read, parsed once for the library:
    # half of the libraries' compile time.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    target_precompile_headers(${name} PRIVATE <VoxdeskPch.h>)
endfunction()
