dravont_test(system_test ${CMAKE_CURRENT_LIST_DIR}/system/system_test.cpp)
target_link_libraries(system_test PRIVATE dravont_posix)
