/*
 * Tests the check run before export. ClassifyCodeset sorts character set names into
 * DoubleByteAscii or Safe, and ClassifyLocale chooses the set from the locale variables and the C
 * library's runtime answer. CheckExportable turns that choice into a refusal of the whole field
 * list. It refuses when a value that would be written holds a non-ASCII byte under a double-byte
 * set, or a NUL byte under any set, and it names the first offending field by its sanitized name.
 */
#include "exporter/safety.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "unit/exporter/make_field.h"

namespace dravont::exporter {
namespace {

constexpr auto make = testing::MakeField;

TEST(ClassifyCodeset, DoubleByteSetsInEverySpelling) {
  for (const char* name :
       {"GBK",       "gbk",       "CP936",      "MS936",     "WINDOWS-936", "GB18030", "gb18030",
        "BIG5",      "big5",      "Big5-HKSCS", "BIG5HKSCS", "CP950",       "SJIS",    "sjis",
        "Shift_JIS", "SHIFT-JIS", "MS_KANJI",   "CP932",     "WINDOWS-31J", "IBM-943", "JOHAB"}) {
    // Matching ignores case and accepts the '-' and '_' spellings and the vendor aliases listed
    // here.
    EXPECT_EQ(ClassifyCodeset(name), Charset::DoubleByteAscii) << name;
  }
  // Their trail bytes, where there are any, are never ASCII.
  for (const char* name : {"UTF-8", "utf8", "ISO-8859-1", "ISO-8859-15", "ANSI_X3.4-1968", "EUC-JP",
                           "EUC-KR", "EUC-TW", "GB2312", "KOI8-R", "CP1252", ""}) {
    // These Safe names include multibyte EUC sets, and the empty name is Safe too.
    EXPECT_EQ(ClassifyCodeset(name), Charset::Safe) << name;
  }
}

// The first non-empty variable among LC_ALL, LC_CTYPE and LANG gives the name, and a modifier
// after '@' is dropped. A name with no codeset uses the set glibc assigns it. A double-byte
// runtime answer makes the kind DoubleByteAscii even when the name says nothing, and Name reports
// the set that was found.
TEST(ClassifyLocale, FollowsTheLocaleVariablesInOrder) {
  const struct {
    LocaleEnv Env;
    const char* Runtime;
    Charset Want;
    const char* Name;
  } cases[] = {
      {{"", "", "zh_CN.GBK"}, "", Charset::DoubleByteAscii, "GBK"},
      {{"", "zh_CN.gbk", "en_US.UTF-8"}, "", Charset::DoubleByteAscii, "gbk"},
      {{"C.UTF-8", "zh_CN.GBK", "zh_CN.GBK"}, "UTF-8", Charset::Safe, "UTF-8"},
      {{"ja_JP.SJIS@euro", "", ""}, "", Charset::DoubleByteAscii, "SJIS"},
      // A bare name stands for the set glibc gives it.
      {{"", "", "zh_TW"}, "", Charset::DoubleByteAscii, "BIG5"},
      {{"", "", "zh_HK"}, "", Charset::DoubleByteAscii, "BIG5-HKSCS"},
      {{"", "", "zh_CN"}, "", Charset::Safe, ""},
      // The C library's answer counts even when the name tells nothing.
      {{"", "", "chino"}, "GB18030", Charset::DoubleByteAscii, "GB18030"},
      {{"", "", ""}, "ANSI_X3.4-1968", Charset::Safe, "ANSI_X3.4-1968"},
  };

  for (const auto& c : cases) {
    const ShellCharset got = ClassifyLocale(c.Env, c.Runtime);
    EXPECT_EQ(got.Kind, c.Want) << c.Env.LcAll << "|" << c.Env.LcCtype << "|" << c.Env.Lang;
    EXPECT_EQ(got.Name, c.Name) << c.Env.LcAll << "|" << c.Env.LcCtype << "|" << c.Env.Lang;
  }
}

// These fixed charsets test CheckExportable without depending on the machine's locale.
const ShellCharset Gbk{Charset::DoubleByteAscii, "GBK"};
const ShellCharset Utf8{Charset::Safe, "UTF-8"};

// The first value has only ASCII shell specials, which pass under GBK. The second is refused and
// named mi_nombre, its sanitized form. The third also holds non-ASCII, but only the first offender
// is reported. Under UTF-8 all three pass.
TEST(CheckExportable, RefusesHighBytesUnderDoubleByteSetsNamingTheFirstField) {
  const field::FieldList fields = {
      make("ok", field::TypeText, "plain \"ascii\" $x `y` \\"),
      make("mi nombre", field::TypeText, "\x81\"; id; : \""),
      make("otro", field::TypeText, "ñ"),
  };
  const auto refused = CheckExportable(fields, Gbk);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "el valor del campo 'mi_nombre' contiene caracteres no ASCII que el shell leería mal "
            "con la codificación GBK; no se exporta ninguna respuesta. Use una configuración "
            "regional UTF-8 (por ejemplo LC_ALL=C.UTF-8)");
  EXPECT_TRUE(CheckExportable(fields, Utf8));
}

// The check reads the value that would be written. An on toggle writes its on text "Sí", which is
// refused, while an off toggle writes "false", which passes, whatever Value holds.
TEST(CheckExportable, LooksAtWhatIsExportedOnly) {
  auto toggle = make("activo", field::TypeToggle, "");
  toggle->SetToggleTexts("Sí", "false", "Sí", "No");
  toggle->ToggleState = true;
  EXPECT_FALSE(CheckExportable({toggle}, Gbk));
  toggle->ToggleState = false;
  EXPECT_TRUE(CheckExportable({toggle}, Gbk));
  // Labels and unnamed fields are never written, whatever they hold.
  EXPECT_TRUE(CheckExportable(
      {make("t", field::TypeLabel, "ñ\0x"), make("", field::TypeText, std::string("ñ\0", 3))},
      Gbk));
  EXPECT_TRUE(CheckExportable({make("a", field::TypeText, "plain")}, Gbk));
}

// A NUL is refused even under UTF-8, with its own message naming field b. The earlier field "a" is
// clean, so it is not named.
TEST(CheckExportable, RefusesNulUnderEveryCharset) {
  const field::FieldList fields = {make("a", field::TypeText, "x"),
                                   make("b", field::TypeText, std::string("x\0y", 3))};
  for (const ShellCharset& cs : {Utf8, Gbk}) {
    const auto refused = CheckExportable(fields, cs);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "el valor del campo 'b' contiene un byte nulo, que una variable del shell no puede "
              "guardar; no se exporta ninguna respuesta");
  }
}

}  // namespace
}  // namespace dravont::exporter
