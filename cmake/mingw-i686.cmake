# Cross-build for 32-bit Windows with Debian's mingw-w64, in its win32-thread
# variant: the posix-thread one links winpthreads, which imports
# GetTickCount64 from kernel32, and Windows XP has no such function. Nothing
# of ours uses C++ threads, so the program gives nothing up.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)

# A build tree keeps the compiler of its first configure: CMake passes over
# the one named above on later configures. This guards against a tree whose
# compiler is not that one (configured before the name here last changed, or
# by hand with another compiler), which would go on building with its own
# unseen: stop and say what to do.
set(kavCompilerInfo ${CMAKE_BINARY_DIR}/CMakeFiles/${CMAKE_VERSION}/CMakeCXXCompiler.cmake)
if(EXISTS ${kavCompilerInfo})
    file(STRINGS ${kavCompilerInfo} kavCompilerLine REGEX "^set\\(CMAKE_CXX_COMPILER \"")
    string(FIND "${kavCompilerLine}" "/${CMAKE_CXX_COMPILER}\"" kavCompilerAt)
    if(kavCompilerAt EQUAL -1)
        message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured with another compiler "
            "(${kavCompilerLine}); remove that build tree (make clean) and build again.")
    endif()
endif()

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test executables run under Wine, through a wrapper that gives each build
# tree a Wine prefix of its own and the X display of the test session.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
