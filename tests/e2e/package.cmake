# Tests of what surrounds the program: the cookbook scripts of examples/ run
# end to end, the shell completion, the manual page, and the Release build
# installed into a scratch prefix and packaged as a .deb.
dravont_e2e_test(cookbook_e2e_test ${CMAKE_CURRENT_LIST_DIR}/cookbook_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_plain.cpp)
target_compile_definitions(cookbook_e2e_test PRIVATE EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
