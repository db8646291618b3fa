#include "exporter/bash.h"

#include <gtest/gtest.h>
#include <re2/re2.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace dravont::exporter {
namespace {

using field::FieldList;

field::FieldRef make(std::string name, field::Type type, std::string value) {
  auto f = std::make_shared<field::Field>();
  f->VarName = std::move(name);
  f->Type = type;
  f->Value = std::move(value);
  return f;
}

TEST(EscapeBashString, OnlyTheFourSpecialCharacters) {
  EXPECT_EQ(EscapeBashString(R"("$`\)"), R"(\"\$\`\\)");
  EXPECT_EQ(EscapeBashString(R"(\")"), R"(\\\")");  // the backslash is not doubled twice
  EXPECT_EQ(EscapeBashString("it's! a\tb\nc ñ"), "it's! a\tb\nc ñ");
  EXPECT_EQ(EscapeBashString(""), "");
}

TEST(SanitizeVarName, MakesValidNames) {
  const struct {
    std::string Name;
    std::string Want;
  } cases[] = {
      {"nombre", "nombre"},
      {"  _Valid_1 ", "_Valid_1"},
      {"mi variable", "mi_variable"},
      {"fecha-nac", "fecha_nac"},
      {"año", "a_o"},  // one '_' for a two-byte character
      {"1x", "_1x"},
      {"9", "_9"},
      {"", "VAR"},
      {" \t ", "VAR"},
      {"$(rm -rf ~)", "__rm__rf___"},
      {"a\xff"
       "b",
       "a_b"},
      {"😀", "_"},
  };

  for (const auto& c : cases) {
    const std::string got = sanitizeVarName(c.Name);
    EXPECT_EQ(got, c.Want) << c.Name;
    EXPECT_TRUE(RE2::FullMatch(got, validVarNameRegex())) << got;
  }
}

TEST(FormatBashExports, SkipsLabelsAndUnnamedFieldsKeepsOrder) {
  auto multi = make("subs", field::TypeMultiSelect, "ignored default text");
  multi->MultiValue = {"a", "b"};
  auto emptyMulti = make("none", field::TypeMultiSelect, "x");
  auto toggle = make("activo", field::TypeToggle, "");
  const FieldList fields = {
      make("titulo", field::TypeLabel, "con nombre"),
      make("", field::TypeText, "sin nombre"),
      make("nombre", field::TypeText, "Ana"),
      make("vacio", field::TypeText, ""),
      multi,
      emptyMulti,
      toggle,
      make("clave", field::TypePassword, "s3cr$t"),
      make("nombre", field::TypeText, "Luis"),
      make("mi var", field::TypeText, "x"),
  };
  EXPECT_EQ(FormatBashExports(fields),
            "nombre=\"Ana\"\n"
            "vacio=\"\"\n"
            "subs=\"a,b\"\n"
            "none=\"\"\n"
            "activo=\"false\"\n"
            "clave=\"s3cr\\$t\"\n"
            "nombre=\"Luis\"\n"
            "mi_var=\"x\"\n");
}

TEST(FormatBashExports, NothingToWriteGivesEmptyText) {
  EXPECT_EQ(FormatBashExports({}), "");
  EXPECT_EQ(FormatBashExports({make("t", field::TypeLabel, "x"), make("", field::TypeText, "y")}),
            "");
}

// Runs `bash -c script` under `locale` and returns what it printed.
std::string runBash(const std::string& script, const char* locale) {
  int out[2];
  if (::pipe(out) != 0) {
    return "<pipe failed>";
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("LC_ALL", locale, 1);
    ::execlp("bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
  return got;
}

TEST(FormatBashExports, BashGetsEveryValueBackByteForByte) {
  const std::vector<std::string> values = {
      R"(comillas "dobles")",
      "dólar $HOME ${PATH} $(echo hi) $((1+1))",
      "backquote `id`",
      R"(barra \ final\)",
      R"(\"\$\`\\)",
      "exclamación !! !$ !-1",
      "it's 'single'",
      "línea 1\nlínea 2\n",
      "tab\there",
      "ñandú 漢字 😀",
      "\xc3\"; echo INJECTED; \"",  // a lead byte cut short before a quote
      "\xe2\x82\\",
      "\xff\xfe$x",
      "$'\\x41'",
      "",
  };
  FieldList fields;
  std::string script;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string name = "V" + std::to_string(i);
    fields.push_back(make(name, field::TypeText, values[i]));
  }
  script = FormatBashExports(fields);
  for (std::size_t i = 0; i < values.size(); ++i) {
    script += "printf '%s\\0' \"$V" + std::to_string(i) + "\"\n";
  }
  for (const char* locale : {"C", "C.UTF-8"}) {
    const std::string got = runBash(script, locale);
    std::vector<std::string> held;
    for (std::size_t start = 0, end; (end = got.find('\0', start)) != std::string::npos;
         start = end + 1) {
      held.push_back(got.substr(start, end - start));
    }
    EXPECT_EQ(held, values) << locale;
  }
}

}  // namespace
}  // namespace dravont::exporter
