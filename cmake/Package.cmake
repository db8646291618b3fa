# The Debian package, built by `make deb` (cpack -G DEB in the Release tree):
# dravont_X.Y.Z_ARCH.deb with the files of cmake/Install.cmake under /usr and
# its library dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dravont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "dravont <dev@dravont.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fzf, bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line is the synopsis, the rest the long description (CPack
# indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "interactive terminal forms for shell scripts
dravont reads a form definition (one field per line: name, label, type,
validation options and extra content) from a file or standard input, shows
it as a full-screen form on the terminal, validates every answer and, when
the person accepts, prints shell assignments (NAME=value, the value quoted)
for the calling script to eval. Fields can be text, passwords, numbers,
dates, text areas, single and multiple choice lists and toggles. Every
text it shows is in Spanish.")
include(CPack)
