dravont_test(plain_test
  ${CMAKE_CURRENT_LIST_DIR}/plain/conversation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain/editor_test.cpp
)
