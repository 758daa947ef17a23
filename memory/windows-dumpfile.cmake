# The dump file writer: a captured block into a file through a mapped view.
target_sources(memory PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DumpFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewCopy.cpp)
