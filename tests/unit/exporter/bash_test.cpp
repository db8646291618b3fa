/*
 * Tests the bash exporter. EscapeBashString escapes only the characters that stay special inside
 * double quotes. sanitizeVarName turns any text into a name that validVarNameRegex accepts.
 * FormatBashExports and StreamBashExports render the exported fields as name="value" lines. The
 * last tests check real shells: runShell forks bash or dash with a chosen environment,
 * exportAndPrint appends printf commands that echo each variable NUL-terminated, and splitAtNul
 * cuts the output back into values, which must come back byte for byte. The random test also tries
 * a Latin-1 locale built through SharedScratchLocales and reports a skip when it can't be built.
 */
#include "exporter/bash.h"

#include <gtest/gtest.h>
#include <re2/re2.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/utf8.h"
#include "unit/exporter/make_field.h"
#include "unit/exporter/scratch_locale.h"

namespace dravont::exporter {
namespace {

using field::FieldList;

// An alias, so each case reads make(name, type, value) and gets back a shared field record.
constexpr auto make = testing::MakeField;

TEST(EscapeBashString, OnlyTheFourSpecialCharacters) {
  // Inside double quotes, bash still treats the quote, dollar, backquote and backslash specially,
  // so each of them gets one backslash in front.
  EXPECT_EQ(EscapeBashString(R"("$`\)"), R"(\"\$\`\\)");
  EXPECT_EQ(EscapeBashString(R"(\")"), R"(\\\")");  // the backslash is not doubled twice
  // Single quotes, '!', tabs, newlines and non-ASCII bytes pass through unchanged, and empty input
  // gives empty output.
  EXPECT_EQ(EscapeBashString("it's! a\tb\nc ñ"), "it's! a\tb\nc ñ");
  EXPECT_EQ(EscapeBashString(""), "");
}

// Outer blanks are trimmed. Each character outside the name set becomes one '_', however many
// bytes it takes, so the emoji gives a single '_'. A stray invalid byte counts as one character. A
// leading digit gets a '_' prefix, and a name that is empty after trimming becomes VAR.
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

  // Each result must also satisfy the name pattern, so an expected string in the table can't
  // itself be an invalid name.
  for (const auto& c : cases) {
    const std::string got = sanitizeVarName(c.Name);
    EXPECT_EQ(got, c.Want) << c.Name;
    EXPECT_TRUE(RE2::FullMatch(got, validVarNameRegex())) << got;
  }
}

// The name rule is a character test; it must accept exactly what the
// pattern accepts, so a valid name is never rewritten and an invalid one
// always is.
TEST(SanitizeVarName, CharacterTestAgreesWithThePattern) {
  const std::string names[] = {
      "a",   "_",   "Z9_",   "año", "añ", "9a",  "a-b",      "a b",  "a\n", "\na",
      "a.b", "ção", "x\xff", "é",   "_1", "A_Z", "abc\0def", "$x",   "a$",  "__init__",
      "\t",  " a ", "ab\r",  "Ω",   "a😀", "😀a",  "0",        "_0_0", "aé1", "ñandú_2",
  };
  for (const std::string& name : names) {
    const std::string got = sanitizeVarName(name);
    // The pattern is checked against the trimmed input because sanitizeVarName trims first. The
    // output must equal the trimmed input exactly when that input was already valid.
    const std::string_view trimmed = text::TrimSpace(name);
    const bool valid = RE2::FullMatch(trimmed, validVarNameRegex());
    EXPECT_EQ(got == trimmed, valid) << name;
    EXPECT_TRUE(RE2::FullMatch(got, validVarNameRegex())) << name;
  }
  EXPECT_EQ(sanitizeVarName("año"), "a_o");
  // Worked example: ñ becomes '_', "and" is kept, ú becomes '_', and "_2" is kept, giving
  // "_and__2". No digit prefix is added, because the result already starts with '_'.
  EXPECT_EQ(sanitizeVarName("ñandú_2"), "_and__2");
  // Building the std::string with an explicit length keeps the NUL byte, which becomes '_' like
  // any other byte outside the name set.
  EXPECT_EQ(sanitizeVarName(std::string("a\0b", 3)), "a_b");
}

// The streaming writer must give the very bytes of the whole text, however
// the pieces fall, and stop at the first piece the output refuses.
TEST(StreamBashExports, SameBytesAsTheWholeTextInLargePieces) {
  FieldList fields;
  for (int i = 0; i < 15000; ++i) {
    const std::string n = std::to_string(i);
    // The index i % 5 cycles through five kinds of field: a text value with every escaped
    // character, a newline and non-ASCII; an unnamed field, which is never written; a multiselect
    // whose stored default text is ignored in favour of its checked keys; a toggle; and a name
    // with a space that needs sanitizing.
    switch (i % 5) {
      case 0:
        fields.push_back(make("v" + n, field::TypeText, "valor \"$`\\ " + n + "\nlínea"));
        break;
      case 1:
        fields.push_back(make("", field::TypeText, "sin nombre"));
        break;
      case 2: {
        auto multi = make("m" + n, field::TypeMultiSelect, "default");
        multi->MultiValue = {"a$", "b"};
        fields.push_back(multi);
        break;
      }
      case 3: {
        auto toggle = make("t" + n, field::TypeToggle, "");
        // Toggles sit at i = 3, 8, 13, …, so the parity alternates: i=3 is off and i=8 is on, and
        // both states are written.
        toggle->ToggleState = i % 2 == 0;
        fields.push_back(toggle);
        break;
      }
      default:
        fields.push_back(make("mal nombre " + n, field::TypeText, std::string(50, 'x')));
    }
  }
  const std::string whole = FormatBashExports(fields);
  // The text must span more than three pieces, so the stream really splits it at several points.
  ASSERT_GT(whole.size(), 3 * ExportPieceBytes);

  std::string streamed;
  int pieces = 0;
  // The callback accepts every piece by returning true, and it also checks that no piece is empty.
  EXPECT_TRUE(StreamBashExports(fields, [&](std::string_view piece) {
    ++pieces;
    EXPECT_FALSE(piece.empty());
    streamed += piece;
    return true;
  }));
  EXPECT_EQ(streamed, whole);
  // There may be at most one piece per ExportPieceBytes of output, plus one. This rules out a
  // writer that sends one piece per line.
  EXPECT_LE(pieces, static_cast<int>(whole.size() / ExportPieceBytes) + 1);

  int calls = 0;
  // A callback that refuses its first piece must end the stream after exactly that one call, and
  // the function then reports failure.
  EXPECT_FALSE(StreamBashExports(fields, [&](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);

  // With no fields, the callback is never invoked and the stream still reports success.
  EXPECT_TRUE(StreamBashExports({}, [](std::string_view) {
    ADD_FAILURE() << "nothing to write";
    return true;
  }));
}

// A label is skipped even when it has a name. Duplicate names are both written, in input order. A
// multiselect writes its checked keys joined by commas and ignores Value. An off toggle writes
// "false". A password is escaped like text, and "mi var" is written as mi_var.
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

// Only labels and unnamed fields give an empty string, not even a newline.
TEST(FormatBashExports, NothingToWriteGivesEmptyText) {
  EXPECT_EQ(FormatBashExports({}), "");
  EXPECT_EQ(FormatBashExports({make("t", field::TypeLabel, "x"), make("", field::TypeText, "y")}),
            "");
}

// Runs `shell -c script` with `env` set (LC_ALL, LOCPATH, ...) and returns
// what it printed.
std::string runShell(const char* shell, const std::string& script,
                     const std::vector<std::pair<std::string, std::string>>& env) {
  // out[0] is the read end of the pipe and out[1] the write end.
  int out[2];
  if (::pipe(out) != 0) {
    return "<pipe failed>";
  }
  const pid_t pid = ::fork();
  // In the child, stdout is pointed at the pipe, both pipe ends are closed, each env pair is set
  // with overwrite, and then the shell is started. _exit(127) runs only if execlp fails, and it
  // leaves the parent's atexit handlers unrun.
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    for (const auto& [name, value] : env) {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    ::execlp(shell, shell, "-c", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string got;
  char buf[4096];
  // read only sees end of file once every copy of the write end is closed. That is why the parent
  // closes out[1] before this loop.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A shell that can't be started exits 127, and a failing script gives some other non-zero
  // status. Either fails the test, but the output gathered so far is still returned for the
  // comparison.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shell << ": " << script;
  return got;
}

std::string runBash(const std::string& script, const char* locale) {
  return runShell("bash", script, {{"LC_ALL", locale}});
}

// The export of `values` as V0, V1, ... followed by commands that print each
// variable back, NUL-terminated.
std::string exportAndPrint(const std::vector<std::string>& values) {
  FieldList fields;
  for (std::size_t i = 0; i < values.size(); ++i) {
    fields.push_back(make("V" + std::to_string(i), field::TypeText, values[i]));
  }
  std::string script = FormatBashExports(fields);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // printf '%s\0' ends each value with NUL, the one byte no value contains, so values holding
    // newlines still split cleanly. The double quotes around $Vi keep the shell from splitting or
    // globbing them.
    script += "printf '%s\\0' \"$V" + std::to_string(i) + "\"\n";
  }
  return script;
}

// Only NUL-terminated pieces are returned. Any text after the last NUL is dropped, which is why
// the random test reads that tail on its own.
std::vector<std::string> splitAtNul(const std::string& got) {
  std::vector<std::string> held;
  for (std::size_t start = 0, end; (end = got.find('\0', start)) != std::string::npos;
       start = end + 1) {
    held.push_back(got.substr(start, end - start));
  }
  return held;
}

// Every value goes through a real bash under both the C and C.UTF-8 locales. The values cover
// expansions, history '!', quote breaking, an empty value, and bytes that are not valid UTF-8
// placed right before a quote, a backslash or a dollar.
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
  const std::string script = exportAndPrint(values);
  for (const char* locale : {"C", "C.UTF-8"}) {
    EXPECT_EQ(splitAtNul(runBash(script, locale)), values) << locale;
  }
}

// Random byte strings (every byte but NUL, with the shell's special
// characters and UTF-8 lead bytes made frequent) come back byte for byte in
// bash and dash, under ASCII, UTF-8 and a single-byte locale.
TEST(FormatBashExports, RandomValuesSurviveBashAndDash) {
  // The fixed seed makes each run draw the same values, so a failure repeats.
  std::mt19937 rng(20261217);
  const std::string special = "\"$`\\'!\n\t;&|(){}*?[]~#\xc3\xe2\x82\xf0\xff\x80";
  std::vector<std::string> values;
  for (int i = 0; i < 300; ++i) {
    std::string v;
    // Lengths run from 0 to 39, so empty values occur too.
    const std::size_t len = rng() % 40;
    for (std::size_t k = 0; k < len; ++k) {
      // About half the bytes are drawn from the special list and the rest from 1..255, so NUL
      // never appears.
      v.push_back(rng() % 2 ? special[rng() % special.size()] : static_cast<char>(1 + rng() % 255));
    }
    values.push_back(std::move(v));
  }
  // The printf END after the last NUL shows that the script ran to its end. It is the trailing
  // text that splitAtNul leaves out.
  const std::string script = exportAndPrint(values) + "printf END\n";

  std::vector<std::vector<std::pair<std::string, std::string>>> locales = {{{"LC_ALL", "C"}},
                                                                           {{"LC_ALL", "C.UTF-8"}}};
  // Build returns the LOCPATH directory or an error. The Latin-1 environment is only added when
  // the build succeeds.
  auto latin1 = testing::SharedScratchLocales().Build("es_ES.ISO-8859-1", "es_ES", "ISO-8859-1");
  if (latin1) {
    locales.push_back({{"LC_ALL", "es_ES.ISO-8859-1"}, {"LOCPATH", *latin1}});
  }
  std::vector<std::string> want = values;
  want.push_back("END");
  for (const char* shell : {"bash", "dash"}) {
    for (const auto& env : locales) {
      const std::string got = runShell(shell, script, env);
      std::vector<std::string> held = splitAtNul(got);
      // The text after the last NUL is taken as the final element. With no NUL at all, rfind gives
      // npos, npos + 1 wraps to 0, and the whole output becomes that element.
      held.push_back(got.substr(got.rfind('\0') + 1));
      // The count is asserted first, so the indexing below stays in range.
      ASSERT_EQ(held.size(), want.size()) << shell << " " << env.front().second;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(held[i], want[i]) << shell << " " << env.front().second << " V" << i;
      }
    }
  }
  // The skip is reported only after the checks have run under the locales that were available.
  if (!latin1) {
    GTEST_SKIP() << "checked under C and C.UTF-8 only; no Latin-1 locale: " << latin1.error();
  }
}

}  // namespace
}  // namespace dravont::exporter
