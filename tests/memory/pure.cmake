add_executable(memory_pure_tests
    ${CMAKE_CURRENT_LIST_DIR}/HexValueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessLabelTest.cpp)
target_link_libraries(memory_pure_tests PRIVATE memory_pure gtest_main)
kav_add_test(memory_pure memory_pure_tests)

# The reference for the hex reading is glibc's scan, so this one is native.
if(NOT WIN32)
    add_executable(hex_value_scanf_tests ${CMAKE_CURRENT_LIST_DIR}/HexValueScanfTest.cpp)
    target_link_libraries(hex_value_scanf_tests PRIVATE memory_pure gtest_main)
    kav_add_test(hex_value_scanf hex_value_scanf_tests)
endif()

# Not a test: prints where this runtime's own sscanf reads the texts
# differently (run it by hand, under Wine for the mingw build).
add_executable(hex_value_scan_report
    ${CMAKE_CURRENT_LIST_DIR}/HexValueScanReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RuntimeScan.c)
target_link_libraries(hex_value_scan_report PRIVATE memory_pure)
