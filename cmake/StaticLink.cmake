# A fully static program starts several times faster than one that loads and
# relocates half a dozen shared objects before its first constructor runs.
# The static link takes the same libraries as the dynamic one: every
# pkg-config target that the given libraries link is pointed at the static
# archives that `pkg-config --static` names.

# Points the imported target PkgConfig::<prefix> at its static archives, found
# through the <prefix>_STATIC_* results of pkg_check_modules.
function(dravont_use_static_archives prefix)
  set(archives "")
  foreach(lib IN LISTS ${prefix}_STATIC_LIBRARIES)
    if(lib STREQUAL "pthread")
      # Part of the C library itself since glibc 2.34.
      continue()
    endif()
    find_library(archive_${prefix}_${lib} NAMES lib${lib}.a
                 HINTS ${${prefix}_STATIC_LIBRARY_DIRS} NO_CACHE)
    if(NOT archive_${prefix}_${lib})
      message(FATAL_ERROR "DRAVONT_STATIC: no static archive lib${lib}.a for ${prefix}; "
                          "install it or configure with -DDRAVONT_STATIC=OFF")
    endif()
    list(APPEND archives ${archive_${prefix}_${lib}})
  endforeach()
  set_target_properties(PkgConfig::${prefix} PROPERTIES INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

# Links `exe` as a static position-independent executable, together with the
# static archives of every pkg-config dependency of the libraries in ARGN.
function(dravont_link_static exe)
  foreach(lib IN LISTS ARGN)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^PkgConfig::(.+)$")
        dravont_use_static_archives(${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  # Relative relocations packed as a bitmap (DT_RELR): the start applies them
  # from about a kilobyte instead of reading 5,000 entries of 24 bytes.
  target_link_options(${exe} PRIVATE -static-pie LINKER:-z,pack-relative-relocs)
endfunction()
