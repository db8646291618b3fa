dravont_bench(term_bench ${CMAKE_CURRENT_LIST_DIR}/term_bench.cpp)
