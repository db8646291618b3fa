#!/bin/sh
# The manual page is clean for mandoc's linter (no error and no warning) and
# names every option of the program's usage listing.
# Usage: man_test.sh MANUAL_PAGE DRAVONT
set -u
. "$(dirname "$0")/common.sh"
need mandoc
page=$1

lint=$(mandoc -Tlint -W warning "$page" 2>&1)
if [ -n "$lint" ]; then
    fail "mandoc -Tlint informa de:"
    echo "$lint"
fi

text=$(mandoc -Tutf8 "$page" | sed "s/.\x08//g")
for option in $("$2" -x 2>&1 | sed -n 's/^  \(-[a-z]*\).*/\1/p'); do
    if ! printf '%s\n' "$text" | grep -q -- "$option"; then
        fail "la página no nombra la opción $option"
    fi
done
for variable in EDITOR VISUAL TMPDIR PATH TERM COLORTERM LC_ALL LC_CTYPE LANG DRAVONT_ACCESIBLE; do
    printf '%s\n' "$text" | grep -q "$variable" || fail "la página no nombra la variable $variable"
done
finish manual
