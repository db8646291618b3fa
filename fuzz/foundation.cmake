dravont_fuzz(parse_input_fuzz ${CMAKE_CURRENT_LIST_DIR}/parse_input_fuzz.cpp)
