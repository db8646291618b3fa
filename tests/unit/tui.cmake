dravont_test(tui_test
  ${CMAKE_CURRENT_LIST_DIR}/tui/model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tui/update_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tui/viewport_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tui/external_test.cpp
)
