#!/bin/bash
# Normaliza las fechas y los números que dravont acepta antes de usarlos: se
# exportan tal como se escribieron, con espacios alrededor incluso.
#   fechas: AAAA-MM-DD, DD/MM/AAAA, DD-MM-AAAA y AAAA/MM/DD  ->  AAAA-MM-DD
#   números: 1_000, 1e3, 0x10p0, +5, .5                       ->  decimal
set -u
dir=$(dirname "$0")

recortar() {
    local t=$1
    t=${t#"${t%%[![:space:]]*}"}
    printf '%s' "${t%"${t##*[![:space:]]}"}"
}

normalizar_fecha() {
    local f
    f=$(recortar "$1")
    case $f in
    [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) printf '%s' "$f" ;;
    [0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9]) printf '%s' "${f//\//-}" ;;
    [0-9][0-9][/-][0-9][0-9][/-][0-9][0-9][0-9][0-9]) printf '%s' "${f:6:4}-${f:3:2}-${f:0:2}" ;;
    *) return 1 ;;
    esac
}

# printf de bash lee los números como strtod: exponentes, hexadecimales,
# inf y nan. Solo sobran los "_" entre cifras. %.15g no añade decimales.
normalizar_numero() {
    local n
    n=$(recortar "$1")
    LC_ALL=C printf '%.15g' "${n//_/}"
}

respuestas=$(dravont -t "Factura" "$dir/normalizar.txt") || exit 1
eval "$respuestas"

fecha=$(normalizar_fecha "$fecha")
importe=$(normalizar_numero "$importe")
unidades=$(normalizar_numero "$unidades")
echo "Factura del $fecha: $unidades unidades, importe $importe"
