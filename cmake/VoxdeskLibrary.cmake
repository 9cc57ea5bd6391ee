# vd_qt_module(<var> <targets...>): the highest of Qt's widgets, GUI and
# core modules that linking the targets brings by their usage requirements
# (what a static library links only privately brings none); empty for none.
function(vd_qt_module var)
    set(module)
    set(seen)
    set(queue ${ARGN})
    while(queue)
        list(POP_FRONT queue lib)
        if(lib MATCHES "^\\$<LINK_ONLY:" OR lib IN_LIST seen OR NOT TARGET ${lib})
            continue()
        endif()
        list(APPEND seen ${lib})
        if(lib MATCHES "^Qt6?::Widgets$")
            set(module Qt6::Widgets)
            break()
        elseif(lib MATCHES "^Qt6?::Gui$")
            set(module Qt6::Gui)
        elseif(lib MATCHES "^Qt6?::Core$" AND NOT module)
            set(module Qt6::Core)
        endif()
        get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(APPEND queue ${next})
        endif()
    endwhile()
    set(${var} ${module} PARENT_SCOPE)
endfunction()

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
    # The Qt headers most of its files read, parsed once for all libraries
    # that reach the same Qt modules (their compiles are alike then): half
    # of the libraries' compile time. One that reaches none has no use for them.
    vd_qt_module(module ${L_LIBS} ${L_PRIVATE})
    if(module)
        # Their host for that module (cmake/pch).
        string(REPLACE "Qt6::" "librarypch_" host ${module})
        string(TOLOWER ${host} host)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
        target_precompile_headers(${name} REUSE_FROM ${host})
    endif()
endfunction()

# vd_trim_moc_path(<dir>): every target below <dir> that runs moc runs it
# through cmake/moc.in, which leaves the compiler's own header folders off
# moc's path (two thirds of a cold build's moc time is spent in them).
# Called once all targets are declared.
function(vd_trim_moc_path dir)
    set(trimmed ${PROJECT_BINARY_DIR}/moc-trimmed)
    get_target_property(QT_MOC Qt6::moc IMPORTED_LOCATION)
    set(SKIP_CASES)
    foreach(implicit ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
        string(APPEND SKIP_CASES "        '-I${implicit}') continue ;;\n")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.in ${trimmed} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    vd_use_moc_below(${dir} ${trimmed})
endfunction()

# vd_use_moc_below(<dir> <moc>): the moc-running targets of <dir> and its
# subfolders run <moc>.
function(vd_use_moc_below dir moc)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${moc})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        vd_use_moc_below(${subdir} ${moc})
    endforeach()
endfunction()
