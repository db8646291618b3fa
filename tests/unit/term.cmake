if(NOT TARGET PkgConfig::VTERM)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
endif()

dravont_test(term_test
  ${CMAKE_CURRENT_LIST_DIR}/term/key_decoder_test.cpp
)
target_link_libraries(term_test PRIVATE PkgConfig::VTERM)
