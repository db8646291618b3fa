if(NOT TARGET PkgConfig::VTERM)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
endif()

dravont_test(term_test
  ${CMAKE_CURRENT_LIST_DIR}/term/key_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/renderer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/colour_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../e2e/vterm_screen.cpp
)
target_include_directories(term_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(term_test PRIVATE PkgConfig::VTERM)
