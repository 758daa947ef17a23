add_executable(memory_pure_tests
    ${CMAKE_CURRENT_LIST_DIR}/HexValueTest.cpp)
target_link_libraries(memory_pure_tests PRIVATE memory_pure gtest_main)
kav_add_test(memory_pure memory_pure_tests)
