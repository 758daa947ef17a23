# Capture tests: real target processes under Wine (tests/helpers).
add_executable(memory_capture_tests
    ${CMAKE_CURRENT_LIST_DIR}/CaptureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DebugPrivilegeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LastErrorTest.cpp)
target_include_directories(memory_capture_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(memory_capture_tests PRIVATE memory target_process gtest_main)
kav_add_test(memory_capture memory_capture_tests ARGS --gtest_filter=-DebugPrivilegeFreshProcess.*)
# The privilege, once enabled, stays so: its first-capture test needs a process of its own.
kav_add_test(memory_capture_privilege memory_capture_tests ARGS --gtest_filter=DebugPrivilegeFreshProcess.*)
