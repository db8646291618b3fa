# The functions that run when the program starts are spread over its whole
# code, so the first frame faults in a page of code from nearly every part
# of it, and on virtual machines each of those faults costs more than the
# work done on the page. Compiled one function per section, the functions
# named in a list (scripts/startup-order writes it) are placed side by side
# ahead of the rest of the code by a small linker script that the default
# one takes in, together with the archive members the list names (those of
# the C library and utf8proc that run on the way, and the C library's
# resolvers of indirect functions, which all run before main).
# Names the list has and the program no longer has are only skipped.
function(dravont_order_startup exe list)
  file(STRINGS ${list} names REGEX "^_Z")
  set(body "SECTIONS\n{\n  .text.startup_order :\n  {\n")
  foreach(name IN LISTS names)
    string(APPEND body "    *(.text.${name})\n")
    # A complete-object constructor or destructor is an alias of the base
    # one, whose section carries the base name.
    string(REGEX REPLACE "([CD])1E" "\\12E" base "${name}")
    if(NOT base STREQUAL name)
      string(APPEND body "    *(.text.${base})\n")
    endif()
  endforeach()
  # The archive members' code joins the functions; their constants and
  # zeroed variables lead their own sections likewise: the C library's start
  # touches a little of each, spread over pages of other libraries' tables
  # and buffers otherwise. Static initialisers test the guards of the C++
  # library's facet ids.
  set(constants "SECTIONS\n{\n  .rodata.startup_order :\n  {\n")
  set(zeroed "SECTIONS\n{\n  .bss.startup_order (NOLOAD) :\n  {\n    *(.bss._ZGV*)\n")
  file(STRINGS ${list} members REGEX "^[^#].*\\.a:")
  foreach(member IN LISTS members)
    string(APPEND body "    *${member}(.text .text.*)\n")
    string(APPEND constants "    *${member}(.rodata .rodata.*)\n")
    string(APPEND zeroed "    *${member}(.bss .bss.* COMMON)\n")
  endforeach()
  string(APPEND body "  }\n}\nINSERT BEFORE .text;\n")
  string(APPEND body "${constants}  }\n}\nINSERT BEFORE .rodata;\n")
  string(APPEND body "${zeroed}  }\n}\nINSERT BEFORE .bss;\n")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/startup-order.ld)
  # Written only when it changes, so that configuring again relinks nothing.
  file(CONFIGURE OUTPUT ${script} CONTENT "${body}" @ONLY)
  target_link_options(${exe} PRIVATE "LINKER:-T,${script}")
  set_property(TARGET ${exe} APPEND PROPERTY LINK_DEPENDS ${script})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
endfunction()
