# What Kavoster.exe's manifest asks for. The manifest tests read the built
# exe and carry no manifest themselves, so that they can tell the system's
# comctl32 from version 6; the hex view tests carry the program's resources,
# manifest included, and so run on version 6 as the program does.
add_executable(ui_manifest_tests
    ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ManifestTest.cpp)
target_link_libraries(ui_manifest_tests PRIVATE kavoster_driver gtest_main ole32 oleaut32 uuid version)
target_include_directories(ui_manifest_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
kav_add_test(ui_manifest ui_manifest_tests)

add_executable(ui_hexview_v6_tests
    ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HexViewV6Test.cpp)
target_link_libraries(ui_hexview_v6_tests PRIVATE ui ui_resources dialog_steps gtest_main)
target_include_directories(ui_hexview_v6_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
kav_add_test(ui_hexview_v6 ui_hexview_v6_tests WINDOWS)
