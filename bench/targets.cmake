# Every performance target in one run, beside a floor program.
enable_language(C)
add_executable(floor ${CMAKE_CURRENT_LIST_DIR}/floor.c)
set_target_properties(floor PROPERTIES LINKER_LANGUAGE C)
target_compile_options(floor PRIVATE -O2 -Wall -Wextra -Werror)
target_link_options(floor PRIVATE -static-pie)

add_executable(targets
  ${CMAKE_CURRENT_LIST_DIR}/targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/targets_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pty_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_targets.cpp
)
target_link_libraries(targets PRIVATE dravont_core util)
dravont_warnings(targets)
