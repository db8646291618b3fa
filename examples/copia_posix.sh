#!/bin/sh
# Copia de seguridad de un directorio en sh POSIX (dash, busybox): la
# definición va en un documento en línea, así el script es un solo archivo.
# dravont lee entonces las teclas de /dev/tty.
set -eu

respuestas=$(dravont -t "Copia de seguridad" <<'FIN'
|COPIA DE SEGURIDAD|etiqueta
origen|Directorio a copiar|texto|--requerido|/etc
destino|Directorio de destino|texto|--requerido|/var/backups
compresion|Compresión|select||gz=gzip (rápida), xz=xz (más pequeña), ninguna=Sin comprimir
conservar|Copias que se conservan|numero|--requerido --minimo 1 --maximo 90|7
FIN
) || {
    echo "Copia cancelada." >&2
    exit 1
}
eval "$respuestas"

[ -d "$origen" ] || { echo "No existe el directorio $origen." >&2; exit 1; }
mkdir -p "$destino"
nombre=$(basename "$origen")
case $compresion in
gz) opcion=-z extension=.tar.gz ;;
xz) opcion=-J extension=.tar.xz ;;
*) opcion= extension=.tar ;;
esac
archivo="$destino/copia-$nombre-$(date +%Y%m%d-%H%M%S)$extension"
tar -c $opcion -f "$archivo" -C "$(dirname "$origen")" "$nombre"
echo "Copia creada: $archivo"

# Conservar las $conservar más recientes (el nombre lleva la fecha, así que el
# orden alfabético es el cronológico).
conservar=$(printf '%.0f' "$(echo "$conservar" | tr -d '_ ')")
total=$(ls -1 "$destino" | grep -c "^copia-$nombre-" || true)
sobran=$((total - conservar))
if [ "$sobran" -gt 0 ]; then
    ls -1 "$destino" | grep "^copia-$nombre-" | head -n "$sobran" | while IFS= read -r viejo; do
        rm -f "$destino/$viejo"
        echo "Borrada: $destino/$viejo"
    done
fi
