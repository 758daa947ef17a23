# The main dialog and the about box, run modally in-process and driven by
# real messages and keys. The executable carries the program's resources.
add_executable(ui_shell_tests
    ${CMAKE_CURRENT_LIST_DIR}/ShellTestMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainDialogLabelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainDialogMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialogTest.cpp)
target_link_libraries(ui_shell_tests PRIVATE dialog_steps ui ui_resources memory target_process gtest)
kav_add_test(ui_shell ui_shell_tests WINDOWS)
