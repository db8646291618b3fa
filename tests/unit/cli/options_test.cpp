/*
 * Tests the command-line layer. ParseArgs's result either holds File, Title, Help, Version and
 * Positional, or carries an error() string. The tests cover the forms ParseArgs accepts and its
 * exact error messages, the version string, QuoteText's escaping, the usage listing, the help
 * text, and printHelp writing that text to a FILE stream.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/quote.h"

namespace dravont::cli {
namespace {

using Args = std::vector<std::string>;

// The table shows these rules: options stop at the first positional argument, and "--" stops them
// and is dropped. A lone "-" or an empty argument is positional. One or two hyphens mean the same.
// -t and -titulo set one title, and the later one wins. -f "" leaves File empty.
TEST(ParseArgs, AcceptedCommandLines) {
  const struct {
    Args In;
    std::string File;
    std::string Title;
    bool Help;
    Args Positional;
  } cases[] = {
      {{}, "", "Formulario", false, {}},
      {{"form.txt"}, "", "Formulario", false, {"form.txt"}},
      {{"-f", "a.txt", "b.txt"}, "a.txt", "Formulario", false, {"b.txt"}},
      {{"-f", "", "b.txt"}, "", "Formulario", false, {"b.txt"}},
      {{"--f=x.txt"}, "x.txt", "Formulario", false, {}},
      {{"-t", "Mi Formulario"}, "", "Mi Formulario", false, {}},
      {{"--titulo=Alta"}, "", "Alta", false, {}},
      {{"--titulo=a=b"}, "", "a=b", false, {}},
      {{"-titulo="}, "", "", false, {}},
      {{"-t", "-x"}, "", "-x", false, {}},  // text values may start with a hyphen
      {{"-t", "X", "--titulo", "Y", "f"}, "", "Y", false, {"f"}},
      {{"--titulo", "Y", "-t", "X"}, "", "X", false, {}},
      {{"form.txt", "-t", "X"}, "", "Formulario", false, {"form.txt", "-t", "X"}},
      {{"--", "-form.txt"}, "", "Formulario", false, {"-form.txt"}},
      {{"-", "-t", "X"}, "", "Formulario", false, {"-", "-t", "X"}},
      {{"", "-h"}, "", "Formulario", false, {"", "-h"}},
      {{"-h"}, "", "Formulario", true, {}},
      {{"--help", "form.txt"}, "", "Formulario", true, {"form.txt"}},
      {{"-h", "false"}, "", "Formulario", true, {"false"}},  // yes/no never takes the next argument
      {{"-h=false", "form.txt"}, "", "Formulario", false, {"form.txt"}},
      {{"-h", "-help=0"}, "", "Formulario", false, {}},
  };

  // Each case must parse; on failure, the error text is printed.
  for (const auto& c : cases) {
    auto got = ParseArgs(c.In);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(got->File, c.File);
    EXPECT_EQ(got->Title, c.Title);
    EXPECT_EQ(got->Help, c.Help);
    EXPECT_EQ(got->Positional, c.Positional);
  }
}

TEST(ParseArgs, TwelveYesNoSpellings) {
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    // Each yes spelling is given after '=' and must turn help on.
    auto got = ParseArgs({std::string("-h=") + yes});
    ASSERT_TRUE(got) << yes;
    EXPECT_TRUE(got->Help) << yes;
  }
  for (const char* no : {"0", "f", "F", "FALSE", "false", "False"}) {
    // -h comes first, so each no spelling must turn help back off, proving that the later value
    // wins.
    auto got = ParseArgs({"-h", std::string("--help=") + no});
    ASSERT_TRUE(got) << no;
    EXPECT_FALSE(got->Help) << no;
  }
}

TEST(ParseArgs, VersionIsAYesNoOptionOfItsOwn) {
  const struct {
    Args In;
    bool Version;
    bool Help;
  } cases[] = {
      {{"--version"}, true, false},
      {{"-version"}, true, false},
      {{"-version=false"}, false, false},
      {{"-version", "-h"}, true, true},
      {{"form.txt", "--version"}, false, false},  // after the file it is a positional argument
  };

  for (const auto& c : cases) {
    auto got = ParseArgs(c.In);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(got->Version, c.Version) << c.In[0];
    EXPECT_EQ(got->Help, c.Help) << c.In[0];
  }
  // A yes/no value outside the twelve spellings is rejected. The message names the flag with one
  // hyphen, as every error message here does.
  auto bad = ParseArgs({"--version=si"});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "invalid boolean value \"si\" for -version: parse error");
}

TEST(VersionText, NamesTheProgramAndADottedVersion) {
  const std::string v = VersionText();
  ASSERT_EQ(v.rfind("dravont ", 0), 0u);
  ASSERT_EQ(v.back(), '\n');
  // Drops the 8-byte "dravont " prefix and the final newline: "dravont 1.2.3\n" has size 14, so
  // substr(8, 5) gives "1.2.3".
  const std::string number = v.substr(8, v.size() - 9);
  int dots = 0;
  for (char c : number) {
    dots += c == '.';
    EXPECT_TRUE(c == '.' || (c >= '0' && c <= '9')) << number;
  }
  EXPECT_EQ(dots, 2) << number;
}

// "--nada=1" is reported as "-nada", with its value dropped. -T is unknown because names are
// case-sensitive. A text option as the last argument has no value. The bad value is shown quoted
// and escaped. Three hyphens or an empty name is bad syntax.
TEST(ParseArgs, ErrorMessages) {
  const struct {
    Args In;
    std::string Want;
  } cases[] = {
      {{"-x"}, "flag provided but not defined: -x"},
      {{"-h", "-x"}, "flag provided but not defined: -x"},
      {{"--nada=1"}, "flag provided but not defined: -nada"},
      {{"-T", "x"}, "flag provided but not defined: -T"},
      {{"-f"}, "flag needs an argument: -f"},
      {{"-t", "X", "--titulo"}, "flag needs an argument: -titulo"},
      {{"-h=yes"}, "invalid boolean value \"yes\" for -h: parse error"},
      {{"--help="}, "invalid boolean value \"\" for -help: parse error"},
      {{"-h=a\"b\n"}, "invalid boolean value \"a\\\"b\\n\" for -h: parse error"},
      {{"---x"}, "bad flag syntax: ---x"},
      {{"-=x"}, "bad flag syntax: -=x"},
      {{"--=x"}, "bad flag syntax: --=x"},
  };

  // Every case must fail with exactly the expected message.
  for (const auto& c : cases) {
    auto got = ParseArgs(c.In);
    ASSERT_FALSE(got) << c.Want;
    EXPECT_EQ(got.error(), c.Want);
  }
}

TEST(QuoteText, EscapesWhatWouldNotShowAsItself) {
  EXPECT_EQ(QuoteText("Formulario"), "\"Formulario\"");
  EXPECT_EQ(QuoteText("sí ñ 漢"), "\"sí ñ 漢\"");
  EXPECT_EQ(QuoteText("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(QuoteText("\t\n\r\a\b\f\v"), "\"\\t\\n\\r\\a\\b\\f\\v\"");
  EXPECT_EQ(QuoteText("\x1b[31m\x7f"), "\"\\x1b[31m\\x7f\"");
  EXPECT_EQ(QuoteText("\xff"), "\"\\xff\"");
  EXPECT_EQ(QuoteText("\u00a0\u200b\u0085"), "\"\\u00a0\\u200b\\u0085\"");
  EXPECT_EQ(QuoteText("\U000E0001"), "\"\\U000e0001\"");
}

TEST(UsageText, ListsEveryOptionAlphabetically) {
  // Options are sorted by name, each shown with one hyphen. Text options carry "string", and a
  // default is shown only when it is not empty. The -h entry keeps its description on the same
  // line after a tab, while the others put it on the next line.
  EXPECT_EQ(UsageText("dravont"),
            "Usage of dravont:\n"
            "  -f string\n"
            "    \tRuta al archivo de definición del formulario\n"
            "  -h\tMuestra la ayuda del programa\n"
            "  -help\n"
            "    \tMuestra la ayuda del programa\n"
            "  -t string\n"
            "    \tTítulo del formulario (alias) (default \"Formulario\")\n"
            "  -titulo string\n"
            "    \tTítulo del formulario (default \"Formulario\")\n"
            "  -version\n"
            "    \tMuestra la versión del programa\n");
  // The program name is printed as given, path included.
  EXPECT_EQ(UsageText("./bin/dravont").rfind("Usage of ./bin/dravont:\n", 0), 0u);
}

TEST(HelpText, TitleLineThenFixedBody) {
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind("dravont - ", 0), 0u);
  const std::size_t body = help.find("\n\nUso:\n  cat formulario.txt | dravont --titulo=");
  // The first newline is where the body starts, so the title takes exactly one line, followed by a
  // blank line.
  EXPECT_EQ(help.find('\n'), body);
  EXPECT_NE(help.find("  -t, --titulo <texto>    : Título personalizado de la cabecera "
                      "(defecto: \"Formulario\")\n"),
            std::string::npos);
  // The example's date field has its starting date in the fifth column.
  EXPECT_NE(help.find("\n  fecha_nac|Fecha Nacimiento|fecha|--requerido|2000-01-15\n"),
            std::string::npos);
  const std::string tail = "Salida (stdout):\n  Variables en formato bash con valores escapados.\n";
  EXPECT_EQ(help.substr(help.size() - tail.size()), tail);
}

TEST(PrintHelp, WritesTheHelpText) {
  std::FILE* tmp = std::tmpfile();
  ASSERT_NE(tmp, nullptr);
  // printHelp writes to any FILE stream; reading the temporary file back from its start must give
  // exactly HelpText().
  printHelp(tmp);
  std::rewind(tmp);
  std::string got;
  for (int c; (c = std::fgetc(tmp)) != EOF;) {
    got.push_back(static_cast<char>(c));
  }
  std::fclose(tmp);
  EXPECT_EQ(got, HelpText());
}

}  // namespace
}  // namespace dravont::cli
