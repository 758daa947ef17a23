# Options and helpers shared by every folder.

# The house warnings, on their own for a target that must do without the
# rest of kavoster_options (the page text benchmark, built without sanitizers).
add_library(kavoster_warnings INTERFACE)
target_compile_options(kavoster_warnings INTERFACE -Wall -Wextra -Werror -Wshadow)

# Our own targets link this: the source root as the one include folder (every
# header is included by its path from there, "memory/Capture.h"), the house
# warnings and definitions, and the host build's sanitizers.
add_library(kavoster_options INTERFACE)
target_include_directories(kavoster_options INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(kavoster_options INTERFACE kavoster_warnings)
if(WIN32)
    target_compile_definitions(kavoster_options INTERFACE
        WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
    # The program runs its windows on one thread, so a function-local static
    # needs no lock; from GCC 14 on that lock would import Windows Vista's
    # condition variables.
    target_compile_options(kavoster_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fno-threadsafe-statics>)
    # GCC 13 and later's runtime leans on Windows Vista in two places, which
    # KAV_XP_RUNTIME_RULES answers, decided here once:
    # - C++20's <atomic> (and <memory>, which includes it) declares the
    #   runtime's condition variables, which its thread layer declares only
    #   for Vista and later, so under the XP target above every such file
    #   fails to compile. Declaring them costs nothing until they are called,
    #   which nothing of ours does; the imports test would see it.
    # - Its thread layer, which the exception memory pool's lock links in,
    #   imports GetThreadId: Kavoster.exe links that lock's four functions of
    #   its own instead (app/RuntimeLocks.cpp).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 13)
        set(KAV_XP_RUNTIME_RULES ON)
        target_compile_definitions(kavoster_options INTERFACE __GTHREAD_HAS_COND=1)
    else()
        set(KAV_XP_RUNTIME_RULES OFF)
    endif()
    # One standalone exe: the C and C++ runtimes (and winpthread) linked in.
    target_link_options(kavoster_options INTERFACE -static -static-libgcc -static-libstdc++)
    # The same sources give the same exe, byte for byte, in any folder at any
    # time: no link time in the PE header (objcopy then writes that of the
    # shipped files, app/CMakeLists.txt), and the folders of this build
    # mapped out of the debug information (of Kavoster.debug, whose CRC the
    # exe's debug link holds), both to ".", so that a debugger started in the
    # source tree finds the sources. GCC tries the last map first: the build
    # tree comes last, as it is usually inside the source tree.
    target_compile_options(kavoster_options INTERFACE
        -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
    target_link_options(kavoster_options INTERFACE -Wl,--no-insert-timestamp)
else()
    option(KAV_SANITIZE "Build host code with AddressSanitizer and UBSan" ON)
    if(KAV_SANITIZE)
        target_compile_options(kavoster_options INTERFACE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(kavoster_options INTERFACE -fsanitize=address,undefined)
    endif()
endif()

# The Windows tests run under Wine when cross-built, and directly when built
# on Windows itself (MSYS2's mingw32 toolchain): the same tests either way.
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(KAV_UNDER_WINE ON)
else()
    set(KAV_UNDER_WINE OFF)
endif()

if(KAV_UNDER_WINE)
    # Fixture that creates the Wine prefix and starts Xvfb before the Windows
    # tests, and ends every Wine process and Xvfb after them: unless a session
    # ran already (make run, the pictures), which is then left to its owner.
    set(KAV_SESSION ${CMAKE_SOURCE_DIR}/cmake/wine-session.sh)
    add_test(NAME wine_session_start COMMAND ${KAV_SESSION} start ${CMAKE_BINARY_DIR})
    add_test(NAME wine_session_stop COMMAND ${KAV_SESSION} stop ${CMAKE_BINARY_DIR})
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120)
endif()

# kav_add_test(NAME target [WINDOWS] [PLAIN] [TIMEOUT s] [ARGS ...]): one
# CTest test that runs a test executable, under Wine for the cross build.
# Every test has a time bound. WINDOWS marks a test that shows windows: focus
# and activation belong to the session's one desktop, so such tests take
# turns. A test is a GoogleTest program unless marked PLAIN (a script, a
# fuzzer, a benchmark's short run): it passes only when it also printed
# GoogleTest's summary (cmake/gtest-summary.sh), where a POSIX shell runs it.
function(kav_add_test name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOWS;PLAIN" "TIMEOUT" "ARGS")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 240)
    endif()
    if(arg_PLAIN OR CMAKE_HOST_WIN32)
        add_test(NAME ${name} COMMAND ${target} ${arg_ARGS})
    else()
        # add_test puts the emulator before a target of this build by itself,
        # but not before one named as an argument.
        if(TARGET ${target})
            set(command ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>)
        else()
            set(command ${target})
        endif()
        add_test(NAME ${name} COMMAND /bin/sh ${CMAKE_SOURCE_DIR}/cmake/gtest-summary.sh ${command} ${arg_ARGS})
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(KAV_UNDER_WINE)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(arg_WINDOWS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
    endif()
endfunction()

# kav_run_once(NAME ...): tests whose result does not depend on the ANSI
# code page that the run is under: they read files alone, or run under a code
# page of their own (kav_add_code_page_test). `make test` runs the Windows
# suite under several code pages and these, labelled `once`, in its first run
# only.
function(kav_run_once)
    set_property(TEST ${ARGN} APPEND PROPERTY LABELS once)
endfunction()

# kav_add_code_page_test(NAME LOCALE CODE_PAGE target [kav_add_test options]):
# a test under the ANSI code page CODE_PAGE whatever the run's. Wine takes the
# code page from the Unix locale of each of its processes (LOCALE);
# KAV_CODE_PAGE names the code page that the test expects, so that a machine
# without that locale fails it rather than passing under another. On Windows
# itself the code page is the system's, and the test is reported skipped.
function(kav_add_code_page_test name locale codePage target)
    if(KAV_UNDER_WINE)
        kav_add_test(${name} ${target} ${ARGN})
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT LC_ALL=${locale} KAV_CODE_PAGE=${codePage})
    else()
        kav_add_skipped_test(${name} "the ANSI code page is the system's; LC_ALL=${locale} gives ${codePage} to Wine alone")
    endif()
    kav_run_once(${name})
endfunction()

# kav_add_skipped_test(NAME REASON): a test that this build cannot run,
# reported by ctest as skipped, with the reason in its output.
function(kav_add_skipped_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

# kav_add_script_test(NAME SCRIPT [ARGS ...]): a test written as a POSIX shell
# script, run by /bin/sh, or on Windows by the sh found on the search path
# (MSYS2's); skipped where there is none.
if(CMAKE_HOST_WIN32)
    find_program(KAV_SH NAMES sh bash DOC "POSIX shell for the script tests")
else()
    set(KAV_SH /bin/sh)
endif()
function(kav_add_script_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ARGS")
    if(KAV_SH)
        kav_add_test(${name} ${KAV_SH} PLAIN ARGS ${script} ${arg_ARGS})
    else()
        kav_add_skipped_test(${name} "no POSIX shell found for ${script}")
    endif()
endfunction()

# kav_add_small_disk_test(NAME target FILTER [WINDOWS] [TIMEOUT s]): the
# cases of a test executable that FILTER selects, run on a 1 MiB tmpfs of
# their own (tests/helpers/small-disk-test.sh); skipped where nothing can be
# mounted. On Windows itself there is no tmpfs: the cases run without a small
# disk, skip themselves, and ctest reports them skipped.
function(kav_add_small_disk_test name target filter)
    cmake_parse_arguments(PARSE_ARGV 3 arg "WINDOWS" "TIMEOUT" "")
    set(options)
    if(arg_WINDOWS)
        list(APPEND options WINDOWS)
    endif()
    if(arg_TIMEOUT)
        list(APPEND options TIMEOUT ${arg_TIMEOUT})
    endif()
    if(KAV_UNDER_WINE)
        kav_add_test(${name} /bin/sh ${options} ARGS ${CMAKE_SOURCE_DIR}/tests/helpers/small-disk-test.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> --gtest_filter=${filter})
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    else()
        kav_add_test(${name} ${target} ${options} ARGS --gtest_filter=${filter})
        set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
endfunction()

# kav_add_benchmark(target): a benchmark executable that `bench` runs (under
# Wine for the cross build). tests/bench creates that target last, from
# the list gathered here.
function(kav_add_benchmark target)
    set_property(GLOBAL APPEND PROPERTY KAV_BENCHMARKS ${target})
endfunction()
