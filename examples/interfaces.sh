#!/bin/bash
# Elegir las interfaces de red que se vigilan: la definición se genera con
# las interfaces de esta máquina y llega a dravont por una tubería (las
# teclas se leen entonces de /dev/tty). Con más de 10 interfaces la lista se
# recorre con fzf.
set -u

definicion() {
    local ruta nombre estado opciones=""
    for ruta in /sys/class/net/*; do
        nombre=${ruta##*/}
        estado=$(cat "$ruta/operstate" 2>/dev/null || echo desconocido)
        # "," y ";" separan opciones, "=" la clave de la etiqueta y "|" las
        # columnas: ninguno puede ir en una etiqueta generada.
        opciones+="${opciones:+; }$nombre=$nombre (${estado//[,;=|]/ })"
    done
    echo "|INTERFACES DE ESTA MÁQUINA|etiqueta"
    echo "vigilar|Interfaces a vigilar|multiselect|--requerido|$opciones"
    echo "intervalo|Intervalo en segundos|numero|--requerido --minimo 5|60"
}

respuestas=$(definicion | dravont -t "Vigilancia de red") || {
    echo "Vigilancia cancelada." >&2
    exit 1
}
eval "$respuestas"

intervalo=$(printf '%.0f' "${intervalo//_/}")
IFS=, read -ra elegidas <<<"$vigilar"
for interfaz in "${elegidas[@]}"; do
    echo "vigilar $interfaz cada ${intervalo}s"
done
