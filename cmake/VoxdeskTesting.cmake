# vd_test_optimisation(<target>): a test's own code is compiled at -O1 in the
# optimised builds. What it tests is the libraries' code, built as shipped;
# -O2 on the test drivers costs a third more compile time and buys nothing.
function(vd_test_optimisation target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

# vd_test_pch_host(<var> <module>): the target whose precompiled headers the
# tests that reach that Qt module reuse, made on first use: a program of
# nothing that links only Qt, so that a build of a few tests (the threaded
# ones') builds no more of the project for it; a program, so that it
# compiles as the tests do (position-independent for an executable).
function(vd_test_pch_host var module)
    # Not named as a library: the layer check reads only the libraries' links.
    string(REPLACE "Qt6::" "testpch_" host ${module})
    string(TOLOWER ${host} host)
    if(NOT TARGET ${host})
        add_executable(${host} ${PROJECT_SOURCE_DIR}/cmake/pch/PchHost.cpp)
        set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        target_link_libraries(${host} PRIVATE Qt6::Test ${module})
        target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
        target_precompile_headers(${host} PRIVATE <VoxdeskTestPch.h>)
        vd_test_optimisation(${host})
    endif()
    set(${var} ${host} PARENT_SCOPE)
endfunction()

# vd_add_test(<name> SOURCES <files...> LIBS <targets...> [X11 [SCREEN WxHxD]]
#             [TIMEOUT <s>] [ALONE <functions...>] [ENVIRONMENT <VAR=value...>])
# Builds one Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform at scale 1 on a screen the main window fits; X11
# tests run under xvfb-run, on a 1280x1024 screen unless SCREEN says another.
# Each ALONE function is a CTest test of its own, <name>:<function>, so that
# a long test's long functions run side by side; <name> runs the others.
function(vd_add_test name)
    cmake_parse_arguments(T "X11" "TIMEOUT;SCREEN" "SOURCES;LIBS;ALONE;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    # Header-only test helpers; what needs linking is vd_testsupport.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/cmake/pch)
    # The Qt headers the tests read are parsed once for each set of tests
    # that link the same Qt modules, as their compiles (defines included)
    # are alike only then, by a host of that set: about an eighth of a
    # test's compile. The near-empty file of moc output goes without, as
    # loading the headers would cost it more than it compiles.
    vd_qt_module(module Qt6::Test ${T_LIBS})
    vd_test_pch_host(host ${module})
    target_precompile_headers(${name} REUSE_FROM ${host})
    vd_test_optimisation(${name})
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(NOT T_SCREEN)
        set(T_SCREEN 1280x1024x24)
    endif()
    set(runner)
    if(T_X11)
        set(runner xvfb-run -a -s "-screen 0 ${T_SCREEN}")
        set(platform xcb)
    else()
        set(platform "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screens/desk.json")
    endif()
    set(program $<TARGET_FILE:${name}>)
    set(tests ${name})
    if(T_ALONE)
        add_test(NAME ${name} COMMAND ${runner} sh ${PROJECT_SOURCE_DIR}/cmake/run-other-functions ${program} ${T_ALONE})
        foreach(function ${T_ALONE})
            add_test(NAME ${name}:${function} COMMAND ${runner} ${program} ${function})
            list(APPEND tests ${name}:${function})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${runner} ${program})
    endif()
    set(unit $<TARGET_FILE:voxdesk-unit>)
    add_dependencies(${name} voxdesk-unit)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # The long tests are the ones given more time; they start first, so
    # that a parallel run does not end waiting on one of them alone.
    set(environment "QT_QPA_PLATFORM=${platform};QT_ENABLE_HIGHDPI_SCALING=0;VOXDESK_UNIT=${unit};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
    list(APPEND environment ${T_ENVIRONMENT})
    set_tests_properties(${tests} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        COST ${T_TIMEOUT}
        ENVIRONMENT "${environment}")
endfunction()
