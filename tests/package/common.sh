# Shared by the package tests: tools that must be there, and failures that
# are counted rather than ending the test at the first one.

# need TOOL...: ends the test, with the package to install, when one is missing.
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "FALTA $tool: scripts/install-deps test lo instala" >&2
            exit 1
        }
    done
}

failed=0
fail() {
    echo "FALLO: $*"
    failed=1
}

# finish NAME: the test's closing line and status.
finish() {
    [ "$failed" -eq 0 ] && echo "$1: todo bien"
    exit "$failed"
}
