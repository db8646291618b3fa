dravont_fuzz(key_decoder_fuzz ${CMAKE_CURRENT_LIST_DIR}/key_decoder_fuzz.cpp)
dravont_fuzz(terminfo_entry_fuzz ${CMAKE_CURRENT_LIST_DIR}/terminfo_entry_fuzz.cpp)
