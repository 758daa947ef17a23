# Text reading and formatting of the memory commands: no Windows header, so
# it builds for the host too (sanitizers, fuzzing).
add_library(memory_pure STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HexValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessLabel.cpp)
target_include_directories(memory_pure PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(memory_pure PUBLIC kavoster_options)
