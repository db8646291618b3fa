#!/usr/bin/env zsh
# Dirección estática de una interfaz, en zsh: escribe en la salida estándar
# la estrofa de /etc/network/interfaces. Uso: ./red.zsh > red.conf
emulate -L zsh
setopt err_exit no_unset pipe_fail

respuestas=$(dravont -t "Red" ${0:A:h}/red.txt) || {
    print -u2 "Configuración cancelada."
    exit 1
}
eval "$respuestas"

# El multiselect llega como claves separadas por comas.
servidores=(${(s:,:)dns})
# El número llega como se escribió (24, 2.4e1, 0x18p0, 2_4): printf de
# coreutils lo lee como strtod y lo deja en entero.
prefijo=$(command printf '%.0f' ${prefijo//_/})

print -r -- "auto $interfaz"
print -r -- "iface $interfaz inet static"
print -r -- "    address $direccion/$prefijo"
[[ -n $puerta ]] && print -r -- "    gateway $puerta"
(( $#servidores )) && print -r -- "    dns-nameservers ${(j: :)servidores}"
exit 0
