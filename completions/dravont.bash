# bash completion for dravont                              -*- shell-script -*-
# Completes the options, and file names for -f and for the definition named
# after the options. Parsing of dravont's command line stops at the first
# word that is not an option, so after one only file names are offered.

_dravont() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        -f | --f)
            _filedir
            return
            ;;
        -t | --t | -titulo | --titulo)
            return # a free text
            ;;
    esac

    local i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -f | --f | -t | --t | -titulo | --titulo) ((i++)) ;; # skip the value
            --) _filedir && return ;;
            -?*) ;;
            *)
                _filedir
                return
                ;;
        esac
    done

    if [[ $cur == --* ]]; then
        COMPREPLY=($(compgen -W '--f --help --h --t --titulo --version' -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-f -help -h -t -titulo -version' -- "$cur"))
    else
        _filedir
    fi
} &&
    complete -F _dravont dravont

# ex: filetype=sh
