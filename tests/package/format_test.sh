#!/bin/sh
# The C++ sources match the tree's own .clang-format.
# Usage: format_test.sh SOURCE_DIR
set -u
command -v clang-format >/dev/null 2>&1 || {
    echo "FALTA clang-format: scripts/install-deps format" >&2
    exit 1
}
cd "$1" || exit 1
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror || {
    echo "FALLO: hay archivos sin formato; arréglelos con: make format"
    exit 1
}
echo "formato: todo bien"
