dravont_test(style_test
  ${CMAKE_CURRENT_LIST_DIR}/style/render_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style/palette_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style/join_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style/theme_test.cpp
)
