# Keys and a refused acceptance on small and very large forms.
dravont_bench(tui_bench ${CMAKE_CURRENT_LIST_DIR}/tui_bench.cpp)
