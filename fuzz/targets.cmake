# Editing widgets, styling, the frame writer and the export.
dravont_fuzz(text_input_fuzz ${CMAKE_CURRENT_LIST_DIR}/text_input_fuzz.cpp)
dravont_fuzz(text_area_fuzz ${CMAKE_CURRENT_LIST_DIR}/text_area_fuzz.cpp)
dravont_fuzz(style_fuzz ${CMAKE_CURRENT_LIST_DIR}/style_fuzz.cpp)
dravont_fuzz(renderer_fuzz ${CMAKE_CURRENT_LIST_DIR}/renderer_fuzz.cpp)
dravont_fuzz(export_fuzz ${CMAKE_CURRENT_LIST_DIR}/export_fuzz.cpp)
