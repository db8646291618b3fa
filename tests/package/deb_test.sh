#!/bin/bash
# `make deb` from the shared Release tree: the package is named after the
# version, lintian reports no error, and its files, extracted with
# dpkg-deb -x, hold a program that runs.
# Usage: deb_test.sh SOURCE_DIR RELEASE_DIR VERSION
set -u
src=$1
tree=$2
version=$3
. "$(dirname "$0")/common.sh"
need dpkg-deb dpkg-shlibdeps lintian readelf

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

rm -f "$tree"/dravont_*.deb
make -s -C "$src" deb RELEASE_DIR="$tree" >"$root/make.log" 2>&1 || {
    cat "$root/make.log"
    echo "FALLO: make deb"
    exit 1
}
deb=$tree/dravont_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || {
    echo "FALLO: no está $deb"
    ls "$tree"
    exit 1
}
echo "paquete: $(stat -c %s "$deb") bytes"

report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges')
[ -n "$report" ] && echo "$report"
echo "$report" | grep -q '^E: ' && fail "lintian informa de errores"

dpkg-deb -x "$deb" "$root/x"
# A dynamic program depends on the packages of its libraries (dpkg-shlibdeps
# names libc6 for any of them); a static one on none.
depends=$(dpkg-deb -f "$deb" Depends)
if readelf -d "$root/x/usr/bin/dravont" | grep -q NEEDED; then
    echo "$depends" | grep -q 'libc6 (>=' || fail "las dependencias no salen de dpkg-shlibdeps: [$depends]"
else
    [ -z "$depends" ] || fail "un programa estático no depende de nada: [$depends]"
fi
for f in usr/bin/dravont usr/share/man/man1/dravont.1.gz usr/share/doc/dravont/copyright \
    usr/share/doc/dravont/README.md usr/share/doc/dravont/examples/despliegue.sh \
    usr/share/bash-completion/completions/dravont usr/share/zsh/vendor-completions/_dravont; do
    [ -e "$root/x/$f" ] || fail "el paquete no tiene /$f"
done
[ "$("$root/x/usr/bin/dravont" --version)" = "dravont $version" ] ||
    fail "el programa del paquete no dice su versión"
grep -q 'NOT chosen a licence' "$root/x/usr/share/doc/dravont/copyright" ||
    fail "copyright no dice que la licencia no está elegida"

finish deb
