dravont_bench(widgets_bench ${CMAKE_CURRENT_LIST_DIR}/widgets_bench.cpp)
