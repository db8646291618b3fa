#!/bin/bash
# Asistente de alta de usuario: dos formularios seguidos, la cuenta y después
# sus grupos y su shell, y las órdenes que crean la cuenta.
#
#   ./alta_usuario.sh            crea la cuenta (como root)
#   SIMULAR=1 ./alta_usuario.sh  solo muestra las órdenes
set -u
dir=$(dirname "$0")

ejecutar() {
    if [ -n "${SIMULAR:-}" ]; then
        printf '+ %s\n' "$*"
    else
        "$@"
    fi
}

# Capturar, comprobar el estado y solo entonces evaluar: una cancelación deja
# la salida vacía y `eval "$(dravont ...)"` seguiría adelante sin respuestas.
respuestas=$(dravont -t "Alta de usuario (1/2)" "$dir/alta_usuario_cuenta.txt") || {
    echo "Alta cancelada." >&2
    exit 1
}
eval "$respuestas"

# El nombre ya pasó el patrón del formulario: es seguro en el título.
respuestas=$(dravont -t "Alta de usuario (2/2): $usuario" "$dir/alta_usuario_grupos.txt") || {
    echo "Alta cancelada: no se ha creado $usuario." >&2
    exit 1
}
eval "$respuestas"

opciones=(--create-home --comment "$nombre_completo" --shell "$shell")
[ -n "$grupos" ] && opciones+=(--groups "$grupos")
if [ -n "$caduca" ]; then
    # La fecha llega como se escribió; useradd quiere AAAA-MM-DD.
    caduca=$(echo "$caduca" | sed -E 's#^ *([0-9]{2})[/-]([0-9]{2})[/-]([0-9]{4}) *$#\3-\2-\1#; s#/#-#g; s# ##g')
    opciones+=(--expiredate "$caduca")
fi
ejecutar useradd "${opciones[@]}" "$usuario"
if [ -n "${SIMULAR:-}" ]; then
    echo "+ chpasswd (contraseña de $usuario)"
else
    printf '%s:%s\n' "$usuario" "$clave" | chpasswd
fi
echo "Cuenta $usuario creada."
