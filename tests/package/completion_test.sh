#!/bin/bash
# Drives the bash completion function of completions/dravont.bash as bash
# does on Tab, and checks what it offers.
# Usage: completion_test.sh COMPLETION_FILE
set -u
loader=/usr/share/bash-completion/bash_completion
if [ ! -r "$loader" ]; then
    echo "FALTA bash-completion ($loader): apt-get install bash-completion" >&2
    exit 1
fi
# shellcheck disable=SC1090
. "$loader"
# shellcheck disable=SC1090
. "$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch alta.txt notas.txt
mkdir sub

failed=0
# expect "WANTED REPLY" WORD...: completes the last word of the line.
expect() {
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _dravont dravont "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got=""
    [ ${#COMPREPLY[@]} -gt 0 ] && got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$got" != "$want" ]; then
        echo "FALLO: [$*<TAB>] ofrece [$got], se esperaba [$want]"
        failed=1
    fi
}

expect "--titulo " dravont --ti
expect "--t --titulo " dravont --t
expect "-f -h -help -t -titulo -version " dravont -
expect "--version " dravont --v
expect "alta.txt notas.txt sub " dravont -f ""
expect "alta.txt " dravont -f al
expect "alta.txt notas.txt sub " dravont ""
expect "alta.txt notas.txt sub " dravont -t "Mi título" ""
expect "" dravont --titulo ""
# After the definition nothing more is an option.
expect "" dravont alta.txt --ti

[ "$failed" -eq 0 ] && echo "completion: todo bien"
exit "$failed"
