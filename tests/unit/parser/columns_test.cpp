/*
 * Tests how a definition line becomes a field. Its columns, separated by '|', are name, label,
 * type, options and extra text. tokenizeValidations splits the fourth column in shell style, and
 * parseValidations applies its tokens by field type. parseAdditional reads the fifth column as an
 * option list, toggle texts or starting text. ParseLine ties these together and then picks the
 * starting select index, toggle state and checked keys from --defecto.
 */
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <string>
#include <vector>

#include "parser/parser.h"

namespace dravont::parser {
namespace {

using field::Option;
using Tokens = std::vector<std::string>;

// Blanks separate tokens. Single or double quotes group text and join it to adjacent text, so ab"c
// d"e gives "abc de". An empty quoted token vanishes, and an unclosed quote runs to the end, which
// is how l'opcion swallows the rest. A backslash is kept as data and escapes nothing. Invalid
// bytes are kept.
TEST(TokenizeValidations, QuotesBlanksAndBytes) {
  const struct {
    std::string Column;
    Tokens Want;
  } cases[] = {
      {"", {}},
      {"--requerido --minimo 3", {"--requerido", "--minimo", "3"}},
      {"  a \t\t b  ", {"a", "b"}},
      {R"(--regex "^[0-9]+$" --ayuda "Solo dígitos")",
       {"--regex", "^[0-9]+$", "--ayuda", "Solo dígitos"}},
      {R"(ab"c d"e)", {"abc de"}},
      {R"('a "b" c')", {R"(a "b" c)"}},
      {R"("it's")", {"it's"}},
      {R"(--defecto "" --requerido)", {"--defecto", "--requerido"}},
      {R"(x "" '' y)", {"x", "y"}},
      {R"(--ayuda "abierta sin cerrar)", {"--ayuda", "abierta sin cerrar"}},
      {R"(--ayuda l'opcion a b)", {"--ayuda", "lopcion a b"}},
      {R"(a\ b c\"d)", {"a\\", "b", "c\\d"}},
      {"ñ\xff\xfe z", {"ñ\xff\xfe", "z"}},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(tokenizeValidations(c.Column), c.Want) << c.Column;
  }
}

field::Field withValidations(field::Type type, std::string_view column) {
  field::Field f;
  f.Type = type;
  parseValidations(f, column);
  return f;
}

// --minimo sets MinLength on text and MinValue on a number. A fraction is no length, so it is
// ignored on text. -M sets the maximum and -m the minimum. An overflowing or comma-decimal number
// is dropped, and a bad later value leaves the earlier one in place.
TEST(ParseValidations, LimitsGoToLengthOrValueByType) {
  auto text = withValidations(field::TypeText, "--requerido --minimo 3");
  EXPECT_TRUE(text.Required);
  EXPECT_EQ(text.MinLength(), 3);

  auto number = withValidations(field::TypeNumber, "--minimo 18 --maximo 99");
  EXPECT_EQ(number.MinValue(), 18.0);
  EXPECT_EQ(number.MaxValue(), 99.0);
  EXPECT_EQ(number.MinLength(), 0);
  EXPECT_EQ(number.MaxLength(), 0);

  auto hexNumber = withValidations(field::TypeNumber, "--min 0x1p4 --max 1_000");
  EXPECT_EQ(hexNumber.MinValue(), 16.0);
  EXPECT_EQ(hexNumber.MaxValue(), 1000.0);

  auto fraction = withValidations(field::TypeText, "--minimo 2.5");
  EXPECT_EQ(fraction.MinLength(), 0);

  auto password = withValidations(field::TypePassword, "-M 10");
  EXPECT_EQ(password.MaxLength(), 10);
  EXPECT_EQ(password.MinLength(), 0);
  password = withValidations(field::TypePassword, "-m 10");
  EXPECT_EQ(password.MinLength(), 10);
  EXPECT_EQ(password.MaxLength(), 0);

  auto tooBig = withValidations(field::TypeNumber, "--maximo 1e400 --minimo 3,5");
  EXPECT_FALSE(tooBig.MaxValue().has_value());
  EXPECT_FALSE(tooBig.MinValue().has_value());

  auto keepsEarlier = withValidations(field::TypeText, "--min 4 --min x");
  EXPECT_EQ(keepsEarlier.MinLength(), 4);
}

// Option names ignore case, but -m and -M stay two different options.
TEST(ParseValidations, NamesIgnoreCaseExceptOneLetterM) {
  auto f = withValidations(field::TypeText, "--MINIMO 3 --Requerido --AYUDA hola -E nano");
  EXPECT_EQ(f.MinLength(), 3);
  EXPECT_TRUE(f.Required);
  EXPECT_EQ(f.Help(), "hola");
  EXPECT_EQ(f.EditorCmd(), "nano");
  EXPECT_TRUE(withValidations(field::TypeText, "-R").Required);
  EXPECT_EQ(withValidations(field::TypeText, "-H ayuda").Help(), "ayuda");
}

// An option that takes a value always takes the next token, even when that token looks like an
// option. So --requerido is eaten as a bad minimum and Required stays false. Since the tokenizer
// drops "", --defecto takes --requerido as its text.
TEST(ParseValidations, ValueTokenIsAlwaysConsumed) {
  auto f = withValidations(field::TypeText, "--minimo --requerido");
  EXPECT_FALSE(f.Required);
  EXPECT_EQ(f.MinLength(), 0);

  f = withValidations(field::TypeText, "--requerido --minimo");
  EXPECT_TRUE(f.Required);
  EXPECT_EQ(f.MinLength(), 0);

  f = withValidations(field::TypeText, R"(--defecto "" --requerido)");
  EXPECT_EQ(f.DefaultVal(), "--requerido");
  EXPECT_FALSE(f.Required);

  f = withValidations(field::TypeText, "--color rojo --ayuda --max");
  EXPECT_EQ(f.Help(), "--max");
  EXPECT_EQ(f.MaxLength(), 0);
}

// Text settings are kept exactly as the tokenizer gave them, with the quotes removed. A later
// setting replaces an earlier one, and -d is the same as --defecto.
TEST(ParseValidations, TextSettingsKeptVerbatimLastWins) {
  auto f = withValidations(field::TypeTextarea,
                           R"(--editor "code --wait" --ayuda 'Escriba "sí" o "no"' )"
                           R"(--defecto uno --defecto dos -d Tres)");
  EXPECT_EQ(f.EditorCmd(), "code --wait");
  EXPECT_EQ(f.Help(), R"(Escriba "sí" o "no")");
  EXPECT_EQ(f.DefaultVal(), "Tres");
}

// RegexStr always holds the last text given, while Regex changes only when the new text compiles.
// The nested repetition is too large for RE2 to compile.
TEST(ParseValidations, PatternCompiledWhenValid) {
  auto f = withValidations(field::TypeText, R"(--regex "^[0-9]{5}$")");
  EXPECT_EQ(f.RegexStr(), "^[0-9]{5}$");
  ASSERT_TRUE(f.Regex());
  EXPECT_TRUE(RE2::FullMatch("12345", *f.Regex()));

  auto broken = withValidations(field::TypeText, "--regex [0-9");
  EXPECT_EQ(broken.RegexStr(), "[0-9");
  EXPECT_FALSE(broken.Regex());

  // A later broken pattern keeps the compiled one and records its own text.
  auto both = withValidations(field::TypeText, "-p ^a --patron (");
  EXPECT_EQ(both.RegexStr(), "(");
  ASSERT_TRUE(both.Regex());
  EXPECT_EQ(both.Regex()->pattern(), "^a");

  auto huge = withValidations(field::TypeText, "--regex ((((((((((a{1000}){1000}){1000})))))))");
  EXPECT_FALSE(huge.Regex());
}

// Splitting happens at the first '=' only, and both sides are trimmed. Without '=', the label
// repeats the key.
TEST(ParseOptionPair, KeyAndLabel) {
  const struct {
    std::string Piece;
    Option Want;
  } cases[] = {
      {"admin", {"admin", "admin"}}, {" admin = Administrador ", {"admin", "Administrador"}},
      {"=Ninguno", {"", "Ninguno"}}, {"x=", {"x", ""}},
      {"a=b=c", {"a", "b=c"}},       {"=", {"", ""}},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(parseOptionPair(c.Piece), c.Want) << c.Piece;
  }
}

// The field of one definition line, as the reader builds it.
field::Field line(std::string_view text) {
  return *ParseLine(text);
}

// A ';' anywhere makes ';' the separator, so commas stay inside the pieces. Empty pieces are
// dropped and duplicates kept.
TEST(ParseAdditional, OptionLists) {
  const struct {
    std::string Column;
    std::vector<Option> Want;
  } cases[] = {
      {"", {}},
      {"admin=Administrador, user=Usuario, guest=Invitado",
       {{"admin", "Administrador"}, {"user", "Usuario"}, {"guest", "Invitado"}}},
      {"a, b; c", {{"a, b", "a, b"}, {"c", "c"}}},
      {"a,,b,", {{"a", "a"}, {"b", "b"}}},
      {"x;x", {{"x", "x"}, {"x", "x"}}},
      {" ; ;", {}},
  };

  for (field::Type type : {field::TypeSelect, field::TypeMultiSelect}) {
    for (const auto& c : cases) {
      field::Field f;
      f.Type = type;
      parseAdditional(f, c.Column);
      EXPECT_EQ(f.Options, c.Want) << c.Column;
    }
  }
}

// The first two pieces give the off and then the on text, split at '|' or ','. A key=label piece
// separates the value from the label, otherwise both are the same. Later pieces are ignored, empty
// pieces are kept, and a single piece leaves the defaults. Value stays empty.
TEST(ParseAdditional, ToggleValues) {
  const struct {
    std::string Line;
    std::string Off, LabelOff, On, LabelOn;
  } cases[] = {
      {"a|A|toggle||Inactivo|Activo", "Inactivo", "Inactivo", "Activo", "Activo"},
      {"a|A|toggle||0=Inactivo|1=Activo", "0", "Inactivo", "1", "Activo"},
      {"a|A|toggle||apagado,encendido", "apagado", "apagado", "encendido", "encendido"},
      {"a|A|toggle||x|y|z", "x", "x", "y", "y"},
      {"a|A|toggle|||on", "", "", "on", "on"},  // empty pieces are kept
      {"a|A|toggle||Activo", "false", "No", "true", "Sí"},
      {"a|A|toggle", "false", "No", "true", "Sí"},
  };

  for (const auto& c : cases) {
    const field::Field f = line(c.Line);
    EXPECT_EQ(f.ToggleOff(), c.Off) << c.Line;
    EXPECT_EQ(f.ToggleLabelOff(), c.LabelOff) << c.Line;
    EXPECT_EQ(f.ToggleOn(), c.On) << c.Line;
    EXPECT_EQ(f.ToggleLabelOn(), c.LabelOn) << c.Line;
    EXPECT_EQ(f.Value, "") << c.Line;
  }
}

// The fifth column fills Value unless --defecto is given, in which case the default wins. The
// number isn't validated at this stage.
TEST(ParseAdditional, StartingTextUnlessDefaultGiven) {
  EXPECT_EQ(line("nombre|Nombre|texto|--requerido --minimo 3|Alfonso").Value, "Alfonso");
  // The starting text is held once, in Value; DefaultVal keeps only --defecto.
  EXPECT_EQ(line("nombre|Nombre|texto|--requerido --minimo 3|Alfonso").DefaultVal(), "");
  EXPECT_EQ(line("t|T|texto|--defecto A|B").DefaultVal(), "A");
  EXPECT_EQ(line("edad|Edad|numero|--minimo 18 --maximo 99|25").Value, "25");
  EXPECT_EQ(line("edad|Edad|numero||veinte").Value, "veinte");  // not validated here
  EXPECT_EQ(line("t|T|texto|--defecto A|B").Value, "A");
  EXPECT_EQ(line("|Aviso|label||texto de etiqueta").Value, "texto de etiqueta");
  const auto notes = line("notas|Observaciones|textarea|--editor vim|Escriba aquí sus notas...");
  EXPECT_EQ(notes.Value, "Escriba aquí sus notas...");
  EXPECT_EQ(notes.EditorCmd(), "vim");
}

// --defecto picks the option whose key or label matches exactly, with case counting. No match
// gives index 0. An empty default matches the empty key, which is index 2 here. With no options,
// the default text stays in Value.
TEST(InitFieldState, Select) {
  const std::string opts = "|admin=Administrador, user=Usuario, guest=Invitado";

  const struct {
    std::string Line;
    std::int64_t Idx;
    std::string Value;
  } cases[] = {
      {"rol|Rol|select|" + opts, 0, "admin"},
      {"rol|Rol|select|--defecto Usuario" + opts, 1, "user"},
      {"rol|Rol|select|--defecto guest" + opts, 2, "guest"},
      {"rol|Rol|select|--defecto usuario" + opts, 0, "admin"},  // case counts
      {"rol|Rol|select|--defecto nadie" + opts, 0, "admin"},
      {"rol|Rol|select||a,b,=Ninguno", 2, ""},  // an empty default equals the empty key
      {"rol|Rol|select|--defecto x|", 0, "x"},  // no options: keeps the default text
  };

  for (const auto& c : cases) {
    const field::Field f = line(c.Line);
    EXPECT_EQ(f.SelectIdx, c.Idx) << c.Line;
    EXPECT_EQ(f.Value, c.Value) << c.Line;
  }
}

// The toggle starts on when the default equals the on text exactly, so "activo" in lower case is
// off, or when it is a yes word in any case, as the cases with sí and true show. "1" leaves it
// off.
TEST(InitFieldState, ToggleStartsOnFromDefault) {
  const struct {
    std::string Validations;
    bool On;
  } cases[] = {
      {"", false},
      {"--defecto Activo", true},
      {"--defecto activo", false},
      {"--defecto SÍ", true},
      {"--defecto si", true},
      {"--defecto TRUE", true},
      {"--defecto 1", false},
  };

  for (const auto& c : cases) {
    const field::Field f = line("a|Estado|toggle|" + c.Validations + "|Inactivo|Activo");
    EXPECT_EQ(f.ToggleState, c.On) << c.Validations;
  }
}

// The default is split at commas, each trimmed piece matches a key or a label, and unmatched
// pieces are dropped. Checked keys come out in option order, so "ofertas" listed first still
// follows "boletin". MultiState maps those option indexes to true.
TEST(InitFieldState, MultiselectChecksDefaultsByKeyOrLabel) {
  const std::string opts = "|boletin=Boletín Informativo, ofertas=Ofertas Especiales, x=Otra";
  auto f = line("subs|Subs|multiselect|--defecto \"ofertas, Boletín Informativo, nada\"" + opts);
  EXPECT_EQ(f.MultiValue, (std::vector<std::string>{"boletin", "ofertas"}));
  EXPECT_EQ(f.MultiState(), (std::map<std::int64_t, bool>{{0, true}, {1, true}}));
  EXPECT_EQ(f.Value, "ofertas, Boletín Informativo, nada");  // kept until the user changes it

  f = line("subs|Subs|multiselect|" + opts);
  EXPECT_TRUE(f.MultiValue.empty());
  EXPECT_TRUE(f.MultiState().empty());

  // The default is always split at commas, even when options use ';'.
  f = line("s|S|multiselect|--defecto a,c|a;b;c");
  EXPECT_EQ(f.MultiValue, (std::vector<std::string>{"a", "c"}));
}

// Each column is trimmed, missing columns are empty, and a missing or unknown type is text. The
// fifth column keeps any further '|' as data.
TEST(ParseLine, ColumnsTrimmedAndFifthRunsToEnd) {
  auto f = line("  nombre  |  Nombre del usuario  | TEXTO |  | ");
  EXPECT_EQ(f.VarName, "nombre");
  EXPECT_EQ(f.Label, "Nombre del usuario");
  EXPECT_EQ(f.Type, field::TypeText);

  f = line("solo_nombre");
  EXPECT_EQ(f.VarName, "solo_nombre");
  EXPECT_EQ(f.Label, "");
  EXPECT_EQ(f.Type, field::TypeText);

  f = line("|");
  EXPECT_EQ(f.VarName, "");
  EXPECT_EQ(f.Type, field::TypeText);

  EXPECT_EQ(line("|DATOS DE USUARIO|etiqueta").Type, field::TypeLabel);
  EXPECT_EQ(line("|DATOS DE USUARIO").Type, field::TypeText);
  EXPECT_EQ(line("a|b|desconocido").Type, field::TypeText);

  f = line("x|X|texto||uno|dos|tres");
  EXPECT_EQ(f.Value, "uno|dos|tres");
  f = line("x|X|texto||\\n#no es comentario");
  EXPECT_EQ(f.Value, "\\n#no es comentario");  // backslashes and '#' are data
}

// A freshly parsed field sets no limits, pattern or options and starts with index 0, the toggle
// off and no error.
TEST(ParseLine, FreshFieldHasNeutralMembers) {
  const auto f = line("a|b");
  EXPECT_FALSE(f.Required);
  EXPECT_FALSE(f.MinValue());
  EXPECT_FALSE(f.Regex());
  EXPECT_EQ(f.SelectIdx, 0);
  EXPECT_FALSE(f.ToggleState);
  EXPECT_TRUE(f.Options.empty());
  EXPECT_EQ(f.Error, "");
}

}  // namespace
}  // namespace dravont::parser
