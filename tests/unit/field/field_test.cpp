/*
 * Tests the field record. NormalizeType maps type words to a Type, falling back to text. Validate
 * stores its message in Error and also returns it. GetFormattedValue gives the text exported for
 * each type. The rare settings sit behind accessors with defaults and deep copies, and FieldStore
 * hands out fields at stable addresses through RefInStore.
 */
#include "field/field.h"

#include <gtest/gtest.h>
#include <re2/re2.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace dravont::field {
namespace {

// Words match in any case, including Ñ, after ASCII and Unicode blanks are trimmed. Only listed
// spellings are accepted, so "número" with an accent falls back to text while both spellings of
// contraseña are passwords.
TEST(NormalizeType, AcceptedWordsAnyCaseAndBlanks) {
  const struct {
    const char* Word;
    Type Want;
  } cases[] = {
      {"label", TypeLabel},
      {"Etiqueta", TypeLabel},
      {" TITULO ", TypeLabel},
      {"header", TypeLabel},
      {"info", TypeLabel},
      {"texto", TypeText},
      {"TEXT", TypeText},
      {"string", TypeText},
      {"cadena", TypeText},
      {"password", TypePassword},
      {"contrasena", TypePassword},
      {"CONTRASEÑA", TypePassword},
      {"contraseña", TypePassword},
      {"pass", TypePassword},
      {"secreto", TypePassword},
      {"numero", TypeNumber},
      {"number", TypeNumber},
      {"Int", TypeNumber},
      {"float", TypeNumber},
      {"entero", TypeNumber},
      {"decimal", TypeNumber},
      {"num", TypeNumber},
      {"Fecha", TypeDate},
      {"\tDATE\t", TypeDate},
      {"textarea", TypeTextarea},
      {"multiline", TypeTextarea},
      {"editor", TypeTextarea},
      {"texto_largo", TypeTextarea},
      {"select", TypeSelect},
      {"Menu", TypeSelect},
      {"opcion", TypeSelect},
      {"opciones", TypeSelect},
      {"multiselect", TypeMultiSelect},
      {"checkboxes", TypeMultiSelect},
      {"menu_multiple", TypeMultiSelect},
      {"seleccion_multiple", TypeMultiSelect},
      {"toggle", TypeToggle},
      {"Switch", TypeToggle},
      {"bool", TypeToggle},
      {"booleano", TypeToggle},
      {"interruptor", TypeToggle},
      {"\u00a0fecha\u3000", TypeDate},  // Unicode white space is trimmed too
      // Anything else is text.
      {"número", TypeText},
      {"lista", TypeText},
      {"email", TypeText},
      {"", TypeText},
      {"seleccion multiple", TypeText},
      {"select2", TypeText},
  };

  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeType(c.Word), c.Want) << c.Word;
  }
}

// Each canonical word must map back to its own type.
TEST(TypeWord, CanonicalWordsReadBackAsThemselves) {
  for (Type t : {TypeLabel, TypeText, TypePassword, TypeNumber, TypeDate, TypeTextarea, TypeSelect,
                 TypeMultiSelect, TypeToggle}) {
    EXPECT_EQ(NormalizeType(TypeWord(t)), t) << TypeWord(t);
  }
  EXPECT_EQ(TypeWord(TypeText), "texto");
  EXPECT_EQ(TypeWord(TypeMultiSelect), "multiselect");
}

TEST(Option, EqualOnlyWhenBothMembersAre) {
  EXPECT_EQ((Option{"admin", "Administrador"}), (Option{"admin", "Administrador"}));
  EXPECT_NE((Option{"admin", "Administrador"}), (Option{"admin", "Admin"}));
}

Field make(Type type, std::string value) {
  Field f;
  f.Type = type;
  f.Value = std::move(value);
  return f;
}

std::shared_ptr<const re2::RE2> pattern(const std::string& text) {
  return std::make_shared<const re2::RE2>(text);
}

// Validates and checks that Error and the returned error agree.
std::string validate(Field f) {
  const auto result = f.Validate();
  EXPECT_EQ(result.has_value(), f.Error.empty());
  if (!result) {
    EXPECT_EQ(result.error(), f.Error);
  }
  return f.Error;
}

// A label passes even when it is required, and a stale Error is cleared.
TEST(Validate, LabelIsAlwaysValidAndClearsError) {
  Field f = make(TypeLabel, "");
  f.Required = true;
  f.Error = "viejo";
  EXPECT_TRUE(f.Validate());
  EXPECT_EQ(f.Error, "");
}

// A value of blanks only counts as empty for Required.
TEST(Validate, RequiredLooksAtTrimmedValue) {
  Field f = make(TypeText, "   ");
  f.Required = true;
  EXPECT_EQ(validate(f), "Este campo es obligatorio");
  // Toggles and selects are judged by Value, not by their state.
  Field toggle = make(TypeToggle, "");
  toggle.Required = true;
  toggle.ToggleState = true;
  // Required judges a toggle by Value, so it fails when Value is empty even though ToggleState is
  // on, and passes once Value is "false".
  EXPECT_EQ(validate(toggle), "Este campo es obligatorio");
  toggle.Value = "false";
  EXPECT_EQ(validate(toggle), "");
}

// A required multiselect is judged by MultiValue: the Value text "boletin" doesn't count, and one
// checked key is enough.
TEST(Validate, RequiredMultiselectLooksAtCheckedKeysOnly) {
  Field f = make(TypeMultiSelect, "boletin");
  f.Required = true;
  EXPECT_EQ(validate(f), "Este campo es obligatorio (seleccione al menos una opción)");
  f.MultiValue = {"boletin"};
  f.Value = "";
  EXPECT_EQ(validate(f), "");
}

// Length counts code points of the untrimmed value, and an empty optional value skips the check.
// "José" is 5 bytes but 4 characters, so it passes a maximum of 4. Limits of 0 or less mean no
// limit.
TEST(Validate, LengthCountsCodePointsOfUntrimmedValue) {
  const struct {
    std::string Value;
    std::int64_t Min;
    std::int64_t Max;
    std::string Want;
  } cases[] = {
      {"", 3, 0, ""},  // empty and optional: no length check
      {"ab", 3, 0, "Mínimo 3 caracteres (actual: 2)"},
      {"abc", 3, 0, ""},
      {" ab ", 4, 0, ""},  // the surrounding spaces count
      {"José", 0, 4, ""},  // 5 bytes, 4 characters
      {"Josééé", 0, 4, "Máximo 4 caracteres (actual: 6)"},
      {"a\nb", 3, 3, ""},
      {"ab", -5, -1, ""},  // limits of 0 or less mean none
      {"abcdef", 2, 4, "Máximo 4 caracteres (actual: 6)"},
  };

  // The same table applies to every type that takes length limits.
  for (Type type : {TypeText, TypePassword, TypeTextarea}) {
    for (const auto& c : cases) {
      Field f = make(type, c.Value);
      f.SetMinLength(c.Min);
      f.SetMaxLength(c.Max);
      EXPECT_EQ(validate(f), c.Want) << TypeWord(type) << " " << c.Value;
    }
  }
}

// Parsing accepts exponents, hex floats, '_' separators and infinities, but not a decimal comma.
// NaN passes both limits because each comparison is false. The message formats a limit in the %g
// style: 1.5e6 prints as "1.5e+06" and 1e-5 as "1e-05".
TEST(Validate, NumbersAndTheirLimits) {
  // NaN marks a limit the case doesn't set.
  const double none = std::numeric_limits<double>::quiet_NaN();

  const struct {
    std::string Value;
    double Min;
    double Max;
    std::string Want;
  } cases[] = {
      {"17.5", 18, none, "El valor mínimo permitido es 18"},
      {" 18 ", 18, 99, ""},
      {"99", 18, 99, ""},
      {"100", 18, 99, "El valor máximo permitido es 99"},
      {"3,5", none, none, "Debe ser un número válido"},
      {"doce", none, none, "Debe ser un número válido"},
      {"1e3", none, none, ""},
      {"0x10p0", 16, 16, ""},
      {"1_000", none, none, ""},
      {"-inf", none, none, ""},
      {"nan", 1, 2, ""},  // NaN is neither less nor greater
      {"2e6", none, 1.5e6, "El valor máximo permitido es 1.5e+06"},
      {"0.00001", 0.5, none, "El valor mínimo permitido es 0.5"},
      {"0", 1e-5, none, "El valor mínimo permitido es 1e-05"},
  };

  for (const auto& c : cases) {
    Field f = make(TypeNumber, c.Value);
    if (!std::isnan(c.Min)) {
      f.SetMinValue(c.Min);
    }
    if (!std::isnan(c.Max)) {
      f.SetMaxValue(c.Max);
    }
    EXPECT_EQ(validate(f), c.Want) << c.Value;
  }
}

// Length limits are ignored outside the text types, and value limits are ignored on text.
TEST(Validate, LengthLimitsIgnoredOutsideTextTypes) {
  for (Type type : {TypeNumber, TypeDate, TypeSelect, TypeToggle}) {
    Field f = make(type, type == TypeDate ? "2024-01-05" : "1");
    f.SetMinLength(50);
    EXPECT_EQ(validate(f), "") << TypeWord(type);
  }
  Field text = make(TypeText, "x");
  text.SetMinValue(10);
  EXPECT_EQ(validate(text), "");
}

// 2023 is not a leap year, so 29 February fails, while the same day in 2024 in DD/MM/AAAA form
// passes. A time part fails, surrounding blanks are trimmed, and an empty optional date passes.
TEST(Validate, Dates) {
  const std::string bad = "Fecha no válida (ejemplos: AAAA-MM-DD o DD/MM/AAAA)";
  EXPECT_EQ(validate(make(TypeDate, "2023-02-29")), bad);
  EXPECT_EQ(validate(make(TypeDate, "2024-01-05 10:30")), bad);
  EXPECT_EQ(validate(make(TypeDate, "29/02/2024")), "");
  EXPECT_EQ(validate(make(TypeDate, "  2024-01-05 ")), "");
  EXPECT_EQ(validate(make(TypeDate, "")), "");
}

// The pattern is searched for, not fully matched, so "a1b" passes [0-9]. It is applied to the
// untrimmed value, so " a" fails ^a. The message quotes RegexStr, not the compiled pattern.
TEST(Validate, PatternSearchesUntrimmedValue) {
  Field f = make(TypeText, "a1b");
  f.SetRegex(pattern("[0-9]"));
  f.SetRegexStr("[0-9]");
  EXPECT_EQ(validate(f), "");

  f.Value = "12a";
  f.SetRegex(pattern("^[0-9]+$"));
  f.SetRegexStr("^[0-9]+$");
  EXPECT_EQ(validate(f), "El formato no coincide con el patrón requerido: ^[0-9]+$");

  f.Value = " a";
  f.SetRegex(pattern("^a"));
  f.SetRegexStr("^a");
  f.Required = true;
  EXPECT_EQ(validate(f), "El formato no coincide con el patrón requerido: ^a");

  f.Value = "";
  f.Required = false;
  EXPECT_EQ(validate(f), "");  // empty optional field skips the pattern

  f.Value = "zzz";
  f.SetRegex(nullptr);  // a pattern that did not compile is never applied
  f.SetRegexStr("[");
  EXPECT_EQ(validate(f), "");
}

// Unlike text, a multiselect's pattern is still checked against Value when it is empty.
TEST(Validate, MultiselectPatternSeesValueEvenWhenEmpty) {
  Field f = make(TypeMultiSelect, "");
  f.SetRegex(pattern("^.+$"));
  f.SetRegexStr("^.+$");
  EXPECT_EQ(validate(f), "El formato no coincide con el patrón requerido: ^.+$");
  f.Value = "a,b";
  EXPECT_EQ(validate(f), "");
}

// A later success must clear the message left by an earlier failure.
TEST(Validate, ErrorIsReplacedOnEveryCall) {
  Field f = make(TypeText, "ab");
  f.SetMinLength(3);
  EXPECT_FALSE(f.Validate());
  f.Value = "abc";
  EXPECT_TRUE(f.Validate());
  EXPECT_EQ(f.Error, "");
}

// A label gives "" and a toggle ignores Value. A multiselect joins its checked keys with commas
// and no spaces, and text comes back untrimmed.
TEST(GetFormattedValue, ByType) {
  Field label = make(TypeLabel, "texto");
  EXPECT_EQ(label.GetFormattedValue(), "");

  Field toggle = make(TypeToggle, "whatever");
  EXPECT_EQ(toggle.GetFormattedValue(), "false");
  toggle.ToggleState = true;
  EXPECT_EQ(toggle.GetFormattedValue(), "true");

  Field multi = make(TypeMultiSelect, "default text");
  EXPECT_EQ(multi.GetFormattedValue(), "");
  multi.MultiValue = {"boletin", "ofertas"};
  EXPECT_EQ(multi.GetFormattedValue(), "boletin,ofertas");

  EXPECT_EQ(make(TypeText, "  kept as is ").GetFormattedValue(), "  kept as is ");
  EXPECT_EQ(make(TypeSelect, "admin").GetFormattedValue(), "admin");
}

// The rarely used members live apart; a field that never set them reads the
// written defaults, and a copy owns its own.
TEST(FieldTest, RareMembersReadDefaultsAndCopyDeeply) {
  Field plain;
  EXPECT_EQ(plain.ToggleOn(), "true");
  EXPECT_EQ(plain.ToggleOff(), "false");
  EXPECT_EQ(plain.ToggleLabelOn(), "Sí");
  EXPECT_EQ(plain.ToggleLabelOff(), "No");
  EXPECT_EQ(plain.MinLength(), 0);
  EXPECT_EQ(plain.MaxLength(), 0);
  EXPECT_FALSE(plain.MinValue());
  EXPECT_FALSE(plain.MaxValue());
  EXPECT_FALSE(plain.Regex());
  EXPECT_EQ(plain.RegexStr(), "");
  EXPECT_EQ(plain.EditorCmd(), "");
  EXPECT_EQ(plain.DefaultVal(), "");
  EXPECT_EQ(plain.Help(), "");
  EXPECT_TRUE(plain.MultiState().empty());

  Field f;
  f.SetHelp("ayuda");
  f.SetToggleTexts("1", "0", "Activo", "Inactivo");
  // EditMultiState returns the map for writing, and operator[] adds key 2.
  f.EditMultiState()[2] = true;
  Field copy = f;
  f.SetHelp("otra");
  f.EditMultiState()[3] = true;
  EXPECT_EQ(copy.Help(), "ayuda");
  EXPECT_EQ(copy.ToggleLabelOn(), "Activo");
  // The copy keeps its own map and help text, so changes made to f after copying don't reach it.
  EXPECT_EQ(copy.MultiState().size(), 1u);
  // Assigning from a field that never set the rare members brings the defaults back.
  copy = plain;
  EXPECT_EQ(copy.Help(), "");
}

// Fields of one store keep their addresses as it grows, and references into
// it keep the store alive.
TEST(FieldStoreTest, StableAddressesAndSharedLifetime) {
  // The store adds 10000 fields, and each address taken must stay valid while later fields are
  // added.
  auto store = std::make_shared<FieldStore>();
  std::vector<Field*> added;
  for (int i = 0; i < 10000; ++i) {
    Field& f = store->Add();
    f.VarName = "v" + std::to_string(i);
    added.push_back(&f);
  }
  FieldList list;
  for (Field* f : added) {
    list.push_back(RefInStore(store, *f));
  }
  // After the last store handle is dropped, each reference from RefInStore must still reach its
  // field.
  store.reset();
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].get(), added[i]);
    EXPECT_EQ(list[i]->VarName, "v" + std::to_string(i));
  }
}

}  // namespace
}  // namespace dravont::field
