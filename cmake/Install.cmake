# What `make install` and the Debian package put on a system: the program,
# its manual page, the shell completions, the README, the licences and the
# cookbook of example scripts. Compressed files are made at build time, as a
# dependency of the program, so building the program alone makes them too.
include(GNUInstallDirs)

install(TARGETS dravont RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

find_program(DRAVONT_GZIP gzip REQUIRED)
set(dravont_gz_dir ${CMAKE_BINARY_DIR}/share)
# The manual page carries the version of project().
configure_file(man/dravont.1.in ${dravont_gz_dir}/dravont.1 @ONLY)
configure_file(doc/changelog ${dravont_gz_dir}/changelog COPYONLY)
set(dravont_gz_files)
# -n leaves out the name and time, so the same input gives the same bytes.
foreach(doc ${dravont_gz_dir}/dravont.1 ${dravont_gz_dir}/changelog)
  add_custom_command(
    OUTPUT ${doc}.gz
    COMMAND ${DRAVONT_GZIP} -9nkf ${doc}
    DEPENDS ${doc}
    VERBATIM)
  list(APPEND dravont_gz_files ${doc}.gz)
endforeach()
add_custom_target(dravont_docs DEPENDS ${dravont_gz_files})
add_dependencies(dravont dravont_docs)

install(FILES ${dravont_gz_dir}/dravont.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dravont_gz_dir}/changelog.gz README.md doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash-completion loads completions by command name from this directory.
install(FILES completions/dravont.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME dravont)
# zsh looks in site-functions under /usr/local and in vendor-completions for
# the system's own packages.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(dravont_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(dravont_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
install(FILES completions/_dravont DESTINATION ${dravont_zsh_dir})

# The cookbook: each script beside its definition, the scripts runnable.
set(dravont_examples
  examples/README.md
  examples/alta.txt
  examples/alta_usuario_cuenta.txt
  examples/alta_usuario_grupos.txt
  examples/despliegue.txt
  examples/normalizar.txt
  examples/red.txt
)
set(dravont_example_scripts
  examples/alta_usuario.sh
  examples/copia_posix.sh
  examples/despliegue.sh
  examples/interfaces.sh
  examples/normalizar.sh
  examples/red.zsh
)
install(FILES ${dravont_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(PROGRAMS ${dravont_example_scripts} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
