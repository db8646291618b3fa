# One set of warnings for every target of the project, treated as errors.
function(dravont_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wmissing-declarations -Wimplicit-fallthrough
    -Werror)
endfunction()
