target_sources(ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MainDialogCapture.cpp)
target_link_libraries(ui PUBLIC memory platform)
