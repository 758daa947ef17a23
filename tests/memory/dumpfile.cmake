# The dump file writer against real files; its disk-full case on a small
# tmpfs of its own (skipped where nothing can be mounted).
add_executable(memory_dumpfile_tests ${CMAKE_CURRENT_LIST_DIR}/DumpFileTest.cpp)
target_link_libraries(memory_dumpfile_tests PRIVATE memory target_process gtest_main)
kav_add_test(memory_dumpfile memory_dumpfile_tests)
kav_add_test(memory_dumpfile_full_disk /bin/sh ARGS ${CMAKE_SOURCE_DIR}/tests/helpers/small-disk-test.sh
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:memory_dumpfile_tests>
    --gtest_filter=CopyMemoryToFileOnAFullDisk.*)
set_tests_properties(memory_dumpfile_full_disk PROPERTIES SKIP_RETURN_CODE 77)

# Benchmark of "Dump to" against its floor; `bench` runs it.
add_executable(dumpfile_bench ${CMAKE_CURRENT_LIST_DIR}/DumpFileBench.cpp)
target_link_libraries(dumpfile_bench PRIVATE memory target_process psapi)
target_link_options(dumpfile_bench PRIVATE -Wl,--large-address-aware)
kav_add_benchmark(dumpfile_bench)
