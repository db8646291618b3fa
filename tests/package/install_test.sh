#!/bin/bash
# `make install` into a scratch prefix, from the shared Release tree, and
# `make uninstall` after it: the program stripped, the manual page, the
# completions (found by bash-completion's own loader) and the cookbook are
# where they belong, the Release tree never looked for the test toolchain,
# and uninstall leaves the prefix empty.
# Usage: install_test.sh SOURCE_DIR RELEASE_DIR VERSION
set -u
src=$1
tree=$2
version=$3
. "$(dirname "$0")/common.sh"
need file mandoc

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

make -s -C "$src" install RELEASE_DIR="$tree" PREFIX="$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log"
    rm -f "$prefix.log"
    echo "FALLO: make install"
    exit 1
}
rm -f "$prefix.log"

grep -q -E '^(GTest_DIR|GTEST_|VTERM_|benchmark_DIR)' "$tree/CMakeCache.txt" &&
    fail "el árbol Release buscó las herramientas de prueba"

bin=$prefix/bin/dravont
[ -x "$bin" ] || fail "no está $bin"
file "$bin" | grep -q ', stripped' || fail "el programa no está despojado: $(file "$bin")"
[ "$("$bin" --version)" = "dravont $version" ] || fail "--version dice: $("$bin" --version)"

man=$prefix/share/man/man1/dravont.1.gz
[ -f "$man" ] || fail "no está la página de manual"
gzip -dc "$man" | mandoc -Tlint -W warning || fail "mandoc -Tlint sobre la página instalada"
[ -f "$prefix/share/zsh/site-functions/_dravont" ] || fail "no está la compleción de zsh"
for f in README.md copyright changelog.gz; do
    [ -f "$prefix/share/doc/dravont/$f" ] || fail "no está share/doc/dravont/$f"
done
for f in alta.txt alta_usuario.sh copia_posix.sh despliegue.sh interfaces.sh normalizar.sh red.zsh; do
    [ -f "$prefix/share/doc/dravont/examples/$f" ] || fail "no está el ejemplo $f"
done
[ -x "$prefix/share/doc/dravont/examples/despliegue.sh" ] || fail "los scripts del recetario no son ejecutables"

# bash-completion's own loader finds the completion under the prefix's share
# directory (/usr/local/share and /usr/share are its default places).
found=$(XDG_DATA_DIRS="$prefix/share" bash -c '
    . /usr/share/bash-completion/bash_completion
    __load_completion dravont && complete -p dravont')
[ "$found" = "complete -F _dravont dravont" ] || fail "bash-completion no carga la compleción: [$found]"

make -s -C "$src" uninstall RELEASE_DIR="$tree" >/dev/null || fail "make uninstall"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "make uninstall dejó: $left"

# A staged install: DESTDIR in front of the prefix, the paths inside
# without it; uninstall takes away the same staged files.
stage=$prefix/stage
make -s -C "$src" install RELEASE_DIR="$tree" PREFIX=/usr/local DESTDIR="$stage" >/dev/null 2>&1 ||
    fail "make install con DESTDIR"
[ -x "$stage/usr/local/bin/dravont" ] || fail "con DESTDIR no está $stage/usr/local/bin/dravont"
[ -f "$stage/usr/local/share/zsh/site-functions/_dravont" ] || fail "con DESTDIR falta la compleción de zsh"
make -s -C "$src" uninstall RELEASE_DIR="$tree" >/dev/null || fail "make uninstall tras DESTDIR"
left=$(find "$stage/usr/local" -mindepth 1)
[ -z "$left" ] || fail "make uninstall tras DESTDIR dejó: $left"

finish install
