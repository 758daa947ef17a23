# The main dialog's own handling and the about box.
target_sources(ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainDialog.cpp)
