# The process list: a snapshot of the running processes into a combo box.
target_sources(memory PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ProcessList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessSnapshot.cpp)
target_link_libraries(memory PUBLIC platform)
