# The owners of handles, views and system buffers (platform/Handle.h).
add_executable(handle_tests ${CMAKE_CURRENT_LIST_DIR}/HandleTest.cpp)
target_include_directories(handle_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(handle_tests PRIVATE kavoster_options gtest_main)
kav_add_test(handle handle_tests)
