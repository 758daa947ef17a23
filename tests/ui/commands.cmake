# The main dialog's three commands and the hex view window, with real target
# processes, real files, real windows and the stand-in map viewer.

add_executable(ui_commands_tests
    ${CMAKE_CURRENT_LIST_DIR}/CommandsFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DumpToFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HexViewDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchMapViewerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShowHexViewTest.cpp)
target_link_libraries(ui_commands_tests PRIVATE ui ui_resources dialog_steps target_process gtest_main)
target_include_directories(ui_commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
kav_add_test(ui_commands ui_commands_tests WINDOWS ARGS --gtest_filter=-*OnAFullDisk.*)
kav_add_small_disk_test(ui_commands_full_disk ui_commands_tests *OnAFullDisk.* WINDOWS)

# Not a test: what hex-view-screenshot.sh takes a picture of.
add_executable(hex_view_shot ${CMAKE_CURRENT_LIST_DIR}/HexViewShot.cpp)
target_link_libraries(hex_view_shot PRIVATE ui ui_resources target_process)
