// The help text printed for -h / --help and when no definition is given,
// and the version line printed for -version.
#include "cli/options.h"
#include "cli_version.h"

namespace dravont::cli {

namespace {

// A raw literal keeps the line breaks and quotes as written. The line break just before the
// closing delimiter makes the text end with a line feed.
constexpr std::string_view helpText =
    R"(dravont - Generador interactivo de formularios para la terminal

Uso:
  cat formulario.txt | dravont --titulo="Alta de Usuario"
  dravont -f formulario.txt -t "Mi Formulario"
  dravont --titulo="Configuración de Red" formulario.txt

Opciones generales:
  -f <archivo>            : Archivo de definición del formulario
  -t, --titulo <texto>    : Título personalizado de la cabecera (defecto: "Formulario")
  -h, --help              : Muestra esta ayuda

Sintaxis de definición (por cada línea):
  nombre_variable|etiqueta|tipo|validaciones|contenido_adicional

Tipos de campos soportados:
  - etiqueta / label      : Muestra un texto explicativo / título
  - texto / text          : Campo de entrada de texto de una línea
  - password / contrasena : Campo para contraseña (oculta caracteres)
  - numero / number       : Entrada numérica con validación
  - fecha / date          : Entrada de fecha (AAAA-MM-DD o DD/MM/AAAA)
  - textarea              : Texto multilínea (soporta editor externo con Ctrl+E)
  - select / menu         : Menú de opción única
  - multiselect           : Menú de opción múltiple con casillas [x]
  - toggle / switch       : Interruptor entre 2 valores (ej. Sí/No)

Opciones de validación (4º parámetro):
  --requerido             : El campo no puede quedar vacío
  --minimo <N>            : Longitud o número mínimo
  --maximo <N>            : Longitud o número máximo
  --regex "<patron>"      : Validación por expresión regular
  --editor "<comando>"    : Comando para editor externo (ej. vim, mcedit)
  --defecto "<valor>"     : Valor por defecto inicial
  --ayuda "<mensaje>"     : Texto de ayuda para el usuario

Ejemplo:
  # Ejemplo de formulario
  |DATOS DE USUARIO|etiqueta
  nombre|Nombre del usuario|texto|--requerido --minimo 3|Alfonso
  edad|Edad|numero|--minimo 18 --maximo 99|25
  clave|Contraseña|password|--minimo 6
  fecha_nac|Fecha Nacimiento|fecha|--requerido|2000-01-15
  rol|Rol en el sistema|select||admin=Administrador, user=Usuario, guest=Invitado
  subs|Subscripciones|multiselect||boletin=Boletín Informativo, ofertas=Ofertas Especiales
  activo|Estado de la cuenta|toggle||Inactivo|Activo
  notas|Observaciones|textarea|--editor vim|Escriba aquí sus notas...

Salida (stdout):
  Variables en formato bash con valores escapados.
)";

}  // namespace

// A copy of the same bytes that printHelp writes.
std::string HelpText() {
  return std::string(helpText);
}

std::string VersionText() {
  // DRAVONT_VERSION must expand to a string literal for this adjacent-literal concatenation to
  // compile.
  return "dravont " DRAVONT_VERSION "\n";
}

void printHelp(std::FILE* out) {
  // Writes by explicit size, so the string_view needs no terminating NUL. The text goes out as one
  // fwrite call.
  std::fwrite(helpText.data(), 1, helpText.size(), out);
  // Flushes so the help reaches `out` now rather than when the stream's buffer is next emptied.
  std::fflush(out);
}

}  // namespace dravont::cli
