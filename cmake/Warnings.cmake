# One set of warnings for every target of the project, treated as errors.
function(dravont_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wmissing-declarations -Wimplicit-fallthrough
    -Werror)
  # GCC 12 at -O3 reports overlapping copies inside std::string concatenation
  # that cannot happen (GCC bug 105329); the warning would fail Release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
