dravont_bench(parse_bench ${CMAKE_CURRENT_LIST_DIR}/parse_bench.cpp)
