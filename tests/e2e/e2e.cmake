# End-to-end tests: real programs in a pseudo-terminal, their screen kept by
# libvterm. dravont_e2e_test(name sources...) builds a test linked with the
# harness; DRAVONT_BIN names the real program.
if(NOT TARGET PkgConfig::VTERM)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
endif()

add_library(dravont_e2e_harness STATIC
  ${CMAKE_CURRENT_LIST_DIR}/harness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vterm_screen.cpp
)
target_include_directories(dravont_e2e_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dravont_e2e_harness PUBLIC dravont_core PkgConfig::VTERM GTest::gtest)
dravont_warnings(dravont_e2e_harness)

function(dravont_e2e_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE dravont_e2e_harness dravont_core GTest::gtest_main
                                        GTest::gmock)
  target_compile_definitions(${name} PRIVATE DRAVONT_BIN="$<TARGET_FILE:dravont>")
  add_dependencies(${name} dravont)
  dravont_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# A small model on the real event loop, to test the terminal layer alone.
add_executable(demo_model ${CMAKE_CURRENT_LIST_DIR}/demo_model_main.cpp)
target_link_libraries(demo_model PRIVATE dravont_core dravont_posix)
dravont_warnings(demo_model)

dravont_e2e_test(term_e2e_test ${CMAKE_CURRENT_LIST_DIR}/term_e2e_test.cpp)
target_compile_definitions(term_e2e_test PRIVATE DEMO_BIN="$<TARGET_FILE:demo_model>")
add_dependencies(term_e2e_test demo_model)

# The real program from the outside.
dravont_e2e_test(driver_e2e_test
  ${CMAKE_CURRENT_LIST_DIR}/driver_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_plain.cpp
)

# Outside programs started by the form: stand-ins and the real fzf and vim.
dravont_e2e_test(external_e2e_test ${CMAKE_CURRENT_LIST_DIR}/external_e2e_test.cpp)

# The form asked line by line on terminals without cursor movement.
dravont_e2e_test(lines_e2e_test ${CMAKE_CURRENT_LIST_DIR}/lines_e2e_test.cpp)

# Terminals of different kinds, by TERM: terminfo, monochrome, dumb, 80 columns.
dravont_e2e_test(caps_e2e_test ${CMAKE_CURRENT_LIST_DIR}/caps_e2e_test.cpp)

# The cookbook, the completions, the manual page, the install and the package.
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

# The real program inside tmux and GNU screen, which re-wrap lines on a resize.
dravont_e2e_test(tmux_e2e_test
  ${CMAKE_CURRENT_LIST_DIR}/tmux_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tmux_pane.cpp
)
target_compile_definitions(tmux_e2e_test PRIVATE DRAVONT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The real program on libvterm: text before the form, resizes, disputed widths.
dravont_e2e_test(frame_e2e_test ${CMAKE_CURRENT_LIST_DIR}/frame_e2e_test.cpp)
target_compile_definitions(frame_e2e_test PRIVATE DRAVONT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The answers through a real shell under hostile locales and bytes, and
# the program under hostile limits.
dravont_e2e_test(hardening_e2e_test
  ${CMAKE_CURRENT_LIST_DIR}/hardening_e2e_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_plain.cpp
)
target_include_directories(hardening_e2e_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
