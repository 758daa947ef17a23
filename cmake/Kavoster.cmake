# Options and helpers shared by every folder.

# Our own targets link this for the house warnings and definitions.
add_library(kavoster_options INTERFACE)
target_compile_options(kavoster_options INTERFACE -Wall -Wextra -Werror -Wshadow)
if(WIN32)
    target_compile_definitions(kavoster_options INTERFACE
        WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
    # One standalone exe: the C and C++ runtimes (and winpthread) linked in.
    target_link_options(kavoster_options INTERFACE -static -static-libgcc -static-libstdc++)
else()
    option(KAV_SANITIZE "Build host code with AddressSanitizer and UBSan" ON)
    if(KAV_SANITIZE)
        target_compile_options(kavoster_options INTERFACE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(kavoster_options INTERFACE -fsanitize=address,undefined)
    endif()
endif()

if(WIN32)
    # Fixture that creates the Wine prefix and starts Xvfb before the Windows
    # tests, and ends every Wine process and Xvfb after them.
    set(KAV_SESSION ${CMAKE_SOURCE_DIR}/cmake/wine-session.sh)
    add_test(NAME wine_session_start COMMAND ${KAV_SESSION} start ${CMAKE_BINARY_DIR})
    add_test(NAME wine_session_stop COMMAND ${KAV_SESSION} stop ${CMAKE_BINARY_DIR})
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120)
endif()

# kav_add_test(NAME target [ARGS ...]): one CTest test that runs a test
# executable, under Wine for the Windows build. Every test has a time bound.
function(kav_add_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "ARGS")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 240)
    endif()
    add_test(NAME ${name} COMMAND ${target} ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(WIN32)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
endfunction()

# kav_add_benchmark(target): a benchmark executable that `bench` runs (under
# Wine for the Windows build). tests/bench creates that target last, from
# the list gathered here.
function(kav_add_benchmark target)
    set_property(GLOBAL APPEND PROPERTY KAV_BENCHMARKS ${target})
endfunction()
