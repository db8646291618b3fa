# A pseudo-terminal run of any program: first frame, keys, idle, resize, exit, memory.
add_executable(binary_bench ${CMAKE_CURRENT_LIST_DIR}/binary_bench.cpp)
target_link_libraries(binary_bench PRIVATE util)
dravont_warnings(binary_bench)
