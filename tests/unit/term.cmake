dravont_test(term_test
  ${CMAKE_CURRENT_LIST_DIR}/term/key_decoder_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/renderer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/frame_diff_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/colour_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/terminfo_entry_test.cpp
)
# The renderer's output is checked on the e2e harness's libvterm screen.
target_link_libraries(term_test PRIVATE dravont_e2e_harness)

# The terminfo reader over the system's real entries, where it searches, and
# its agreement with infocmp.
dravont_test(terminfo_test
  ${CMAKE_CURRENT_LIST_DIR}/term/terminfo_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term/terminfo_search_test.cpp
)
target_link_libraries(terminfo_test PRIVATE dravont_posix)
