# The three commands of the main dialog, and the hex view window.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DumpToFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HexViewDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchMapViewer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShowHexView.cpp)
target_link_libraries(ui PUBLIC hexview memory platform)
