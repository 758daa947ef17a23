# The process list: real combo boxes, the real snapshot with a started
# helper, and scripted snapshots through the snapshot steps.
add_executable(memory_processlist_tests ${CMAKE_CURRENT_LIST_DIR}/ProcessListTest.cpp)
target_link_libraries(memory_processlist_tests PRIVATE memory target_process gtest_main)
kav_add_test(memory_processlist memory_processlist_tests)
