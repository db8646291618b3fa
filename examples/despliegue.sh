#!/bin/bash
# Configuración de un despliegue bajo `set -euo pipefail`: pregunta el entorno,
# la versión y las réplicas, y escribe un archivo de entorno que lee el
# despliegue. Uso: ./despliegue.sh [ARCHIVO]   (por defecto, despliegue.env)
set -euo pipefail
dir=$(dirname "$0")
destino=${1:-despliegue.env}

# Ni `set -e` detiene `eval "$(dravont ...)"` tras una cancelación: la
# sustitución vacía se evalúa sin error. Por eso se captura y se comprueba.
respuestas=$(dravont -t "Despliegue" "$dir/despliegue.txt") || {
    echo "Despliegue cancelado: no se escribe $destino." >&2
    exit 1
}
eval "$respuestas"

# Los números llegan como se escribieron (1e1, 0x10p0, 1_0): a entero.
replicas=$(printf '%.0f' "${replicas//_/}")

umask 077
temporal=$(mktemp "$destino.XXXXXX")
trap 'rm -f "$temporal"' EXIT
{
    printf 'ENTORNO=%q\n' "$entorno"
    printf 'VERSION=%q\n' "$version"
    printf 'REPLICAS=%q\n' "$replicas"
    printf 'MIGRAR=%q\n' "$migrar"
    printf 'NOTAS=%q\n' "$notas"
} >"$temporal"
mv "$temporal" "$destino"
trap - EXIT
echo "Configuración de $entorno escrita en $destino."
