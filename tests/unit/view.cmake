dravont_test(view_test
  ${CMAKE_CURRENT_LIST_DIR}/view/render_field_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view/view_test.cpp
)
