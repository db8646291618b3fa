dravont_bench(style_bench ${CMAKE_CURRENT_LIST_DIR}/style_bench.cpp)
