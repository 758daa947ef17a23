# Memory access through Windows: capture of another process's memory.
add_library(memory STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Capture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DebugPrivilege.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LastError.cpp)
target_include_directories(memory PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(memory PUBLIC memory_pure kavoster_options advapi32 user32 kernel32)
