dravont_test(text_test
  ${CMAKE_CURRENT_LIST_DIR}/text/utf8_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/width_test.cpp
)
