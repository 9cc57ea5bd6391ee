# vd_add_test(<name> SOURCES <files...> LIBS <targets...> [X11 [SCREEN WxHxD]])
# Builds one Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform at scale 1 on a screen the main window fits; X11
# tests run under xvfb-run, on a 1280x1024 screen unless SCREEN says another.
function(vd_add_test name)
    cmake_parse_arguments(T "X11" "TIMEOUT;SCREEN" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    # Header-only test helpers; what needs linking is vd_testsupport.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    if(NOT T_SCREEN)
        set(T_SCREEN 1280x1024x24)
    endif()
    if(T_X11)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 ${T_SCREEN}" $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screens/desk.json")
    endif()
    set(unit $<TARGET_FILE:voxdesk-unit>)
    add_dependencies(${name} voxdesk-unit)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # The long tests are the ones given more time; they start first, so
    # that a parallel run does not end waiting on one of them alone.
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        COST ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};QT_ENABLE_HIGHDPI_SCALING=0;VOXDESK_UNIT=${unit};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
endfunction()
