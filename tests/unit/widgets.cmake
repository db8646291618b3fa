dravont_test(widgets_test
  ${CMAKE_CURRENT_LIST_DIR}/widgets/text_area_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/text_input_test.cpp
)
