# The dump file writer against real files; its disk-full case on a small
# tmpfs of its own (skipped where nothing can be mounted).
add_executable(memory_dumpfile_tests ${CMAKE_CURRENT_LIST_DIR}/DumpFileTest.cpp)
target_link_libraries(memory_dumpfile_tests PRIVATE memory target_process gtest_main)
kav_add_test(memory_dumpfile memory_dumpfile_tests)
kav_add_small_disk_test(memory_dumpfile_full_disk memory_dumpfile_tests CopyMemoryToFileOnAFullDisk.*)

# Benchmark of "Dump to" against its floor; `bench` runs it.
add_executable(dumpfile_bench ${CMAKE_CURRENT_LIST_DIR}/DumpFileBench.cpp)
target_link_libraries(dumpfile_bench PRIVATE memory target_process psapi)
target_link_options(dumpfile_bench PRIVATE -Wl,--large-address-aware)
kav_add_benchmark(dumpfile_bench)
