# Tests of what surrounds the program: the cookbook scripts of examples/ run
# end to end, the shell completion, the manual page, and the Release build
# installed into a scratch prefix and packaged as a .deb.
dravont_e2e_test(cookbook_e2e_test ${CMAKE_CURRENT_LIST_DIR}/cookbook_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_plain.cpp)
target_compile_definitions(cookbook_e2e_test PRIVATE EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")

find_program(DRAVONT_BASH bash REQUIRED)
add_test(NAME completion_bash
  COMMAND ${DRAVONT_BASH} ${CMAKE_SOURCE_DIR}/tests/package/completion_test.sh
          ${CMAKE_SOURCE_DIR}/completions/dravont.bash)
add_test(NAME completion_zsh_syntax COMMAND zsh -n ${CMAKE_SOURCE_DIR}/completions/_dravont)
add_test(NAME manual_page_lint
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/man_test.sh ${CMAKE_BINARY_DIR}/share/dravont.1
          $<TARGET_FILE:dravont>)

# One Release tree, built once by `make release`, serves the install and the
# package tests; they reconfigure its prefix in turn, so they never run at
# once. Labelled `release`: slow, and nothing to learn from them under the
# sanitizers.
set(dravont_release_tree ${CMAKE_BINARY_DIR}/release-tree)
set(dravont_release_flags -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
find_program(DRAVONT_CCACHE ccache)
if(DRAVONT_CCACHE)
  list(APPEND dravont_release_flags -DCMAKE_CXX_COMPILER_LAUNCHER=${DRAVONT_CCACHE})
endif()
list(JOIN dravont_release_flags " " dravont_release_flags)
add_test(NAME release_tree
  COMMAND make -s -C ${CMAKE_SOURCE_DIR} release RELEASE_DIR=${dravont_release_tree}
          "CMAKE_FLAGS=${dravont_release_flags}")
add_test(NAME install_into_scratch_prefix
  COMMAND ${DRAVONT_BASH} ${CMAKE_SOURCE_DIR}/tests/package/install_test.sh ${CMAKE_SOURCE_DIR}
          ${dravont_release_tree} ${PROJECT_VERSION})
add_test(NAME deb_package
  COMMAND ${DRAVONT_BASH} ${CMAKE_SOURCE_DIR}/tests/package/deb_test.sh ${CMAKE_SOURCE_DIR}
          ${dravont_release_tree} ${PROJECT_VERSION})
set_tests_properties(release_tree PROPERTIES FIXTURES_SETUP release_tree LABELS release
  TIMEOUT 1200 RESOURCE_LOCK release_tree)
set_tests_properties(install_into_scratch_prefix deb_package PROPERTIES
  FIXTURES_REQUIRED release_tree LABELS release TIMEOUT 600 RESOURCE_LOCK release_tree)

add_test(NAME clang_format_conformance
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/format_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(clang_format_conformance PROPERTIES LABELS format)

dravont_e2e_test(completion_e2e_test ${CMAKE_CURRENT_LIST_DIR}/completion_e2e_test.cpp)
target_compile_definitions(completion_e2e_test PRIVATE
  COMPLETIONS_DIR="${CMAKE_SOURCE_DIR}/completions")
