#!/bin/sh
# The manual page is clean for mandoc's linter (no error and no warning) and
# names every option of the program's usage listing.
# Usage: man_test.sh MANUAL_PAGE DRAVONT
set -u
if ! command -v mandoc >/dev/null 2>&1; then
    echo "FALTA mandoc: apt-get install mandoc" >&2
    exit 1
fi
page=$1
failed=0

lint=$(mandoc -Tlint -W warning "$page" 2>&1)
if [ -n "$lint" ]; then
    echo "FALLO: mandoc -Tlint informa de:"
    echo "$lint"
    failed=1
fi

text=$(mandoc -Tutf8 "$page" | col -b)
for option in $("$2" -x 2>&1 | sed -n 's/^  \(-[a-z]*\).*/\1/p'); do
    if ! printf '%s\n' "$text" | grep -q -- "$option"; then
        echo "FALLO: la página no nombra la opción $option"
        failed=1
    fi
done
for variable in EDITOR VISUAL TMPDIR PATH TERM COLORTERM LC_ALL LC_CTYPE LANG DRAVONT_ACCESIBLE; do
    printf '%s\n' "$text" | grep -q "$variable" || {
        echo "FALLO: la página no nombra la variable $variable"
        failed=1
    }
done
[ "$failed" -eq 0 ] && echo "manual: todo bien"
exit "$failed"
