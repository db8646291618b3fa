// The whole program from the outside: its command line, its error paths and
// their streams, and forms answered in a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "harness.h"
#include "keys.h"
#include "run_plain.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

// Expected verbatim on standard error after a command-line error; "Usage of" names argv[0], which
// plain() sets to DRAVONT_BIN.
const std::string Usage = "Usage of " DRAVONT_BIN
                          ":\n"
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
                          "    \tMuestra la versión del programa\n";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests from sharing a
    // directory.
    dir_ = fs::temp_directory_path() /
           ("dravont_driver_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }

  // The directory and everything the test wrote are removed after each test.
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps control bytes in definitions exactly as given; the full path is returned for
  // use as an argument.
  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Runs the program with no terminal, in the test's directory, optionally feeding `in` as its
  // standard input.
  PlainRun plain(std::vector<std::string> args, std::optional<std::string> in = std::nullopt) {
    PlainOptions opts;
    opts.Argv = {DRAVONT_BIN};
    opts.Argv.insert(opts.Argv.end(), args.begin(), args.end());
    opts.Stdin = std::move(in);
    opts.Cwd = dir_.string();
    return RunPlain(opts);
  }

  // `in`, when given, is the definition piped on standard input while keys still come from the
  // pseudo-terminal; `rows` and `cols` set its size.
  std::unique_ptr<PtySession> start(std::vector<std::string> args,
                                    std::optional<std::string> in = std::nullopt, int rows = 40,
                                    int cols = 100) {
    SpawnOptions opts;
    // Run from the test's directory so that relative names work.
    opts.Argv = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", dir_.string(), DRAVONT_BIN};
    opts.Argv.insert(opts.Argv.end(), args.begin(), args.end());
    opts.Stdin = std::move(in);
    opts.Rows = rows;
    opts.Cols = cols;
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    auto s = std::move(session.value());
    EXPECT_TRUE(s->WaitFor("Cancelar (Esc)")) << s->ScreenText();
    return s;
  }

  // Besides the status, every finished session must have left the terminal modes as they were and
  // the cursor visible; a failed wait gives a default ExitStatus.
  static ExitStatus finish(PtySession& s) {
    const auto status = s.WaitExit();
    EXPECT_TRUE(status.has_value()) << s.ScreenText();
    EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
    EXPECT_TRUE(s.Screen().CursorVisible());
    return status.value_or(ExitStatus{});
  }

  fs::path dir_;
};

// A label line with no variable name, then a required text with default Ana and a number with
// minimum 18 and default 30; accepting as is gives nombre="Ana" and edad="30".
const std::string SimpleForm =
    "|DATOS|etiqueta\n"
    "nombre|Nombre|texto|--requerido|Ana\n"
    "edad|Edad|numero|--minimo 18|30\n";

TEST_F(DriverTest, HelpGoesToStandardOutput) {
  const std::string form = write("form.txt", SimpleForm);
  // Short, long and single-dash spellings, an explicit -h=true, and help given along with a file
  // or a title: help wins in every case and exits 0.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"-help", form}, {"-h=true"}, {"--h", "-t", "X"}}) {
    const PlainRun run = plain(args);
    EXPECT_EQ(run.Status, 0) << args[0];
    // rfind at position 0 is 0 only when standard output starts with "dravont - ".
    EXPECT_EQ(run.Stdout.rfind("dravont - ", 0), 0u) << run.Stdout;
    EXPECT_NE(run.Stdout.find("nombre_variable|etiqueta|tipo|validaciones|contenido_adicional"),
              std::string::npos);
    EXPECT_EQ(run.Stderr, "");
  }
}

TEST_F(DriverTest, CommandLineErrorsPrintTheUsageAndEndWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-x"}, "flag provided but not defined: -x"},
      {{"-h", "-x"}, "flag provided but not defined: -x"},
      {{"-f"}, "flag needs an argument: -f"},
      {{"-h=maybe"}, "invalid boolean value \"maybe\" for -h: parse error"},
      {{"---x"}, "bad flag syntax: ---x"},
  };

  for (const auto& c : cases) {
    const PlainRun run = plain(c.args);
    EXPECT_EQ(run.Status, 2) << c.message;
    EXPECT_EQ(run.Stdout, "");
    EXPECT_EQ(run.Stderr, c.message + "\n" + Usage);
  }
}

TEST_F(DriverTest, ErrorPathsReportOnStandardErrorAndEndWithOne) {
  // Only comments and blank lines, so the file holds no field.
  write("comments.txt", "# nada\n\n   # tampoco\n");
  fs::create_directories(dir_ / "adir");

  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> in;
    std::string stderrText;
  } cases[] = {
      {{"nope.txt"},
       std::nullopt,
       "Error al abrir el archivo de formulario 'nope.txt': open nope.txt: No such file or "
       "directory\n"},
      {{"-f", "nope.txt", "comments.txt"},
       std::nullopt,
       "Error al abrir el archivo de formulario 'nope.txt': open nope.txt: No such file or "
       "directory\n"},
      {{"adir"},
       std::nullopt,
       "Error al procesar la definición del formulario: read adir: Is a directory\n"},
      {{"comments.txt"}, std::nullopt, "Error: El formulario no contiene ningún campo válido.\n"},
      {{},
       SimpleForm,
       "Error al abrir /dev/tty para el control interactivo de la terminal: open /dev/tty: No "
       "such device or address\n"},
      {{"comments.txt"}, SimpleForm, "Error: El formulario no contiene ningún campo válido.\n"},
  };

  for (const auto& c : cases) {
    const PlainRun run = plain(c.args, c.in);
    EXPECT_EQ(run.Status, 1) << c.stderrText;
    EXPECT_EQ(run.Stdout, "") << c.stderrText;
    EXPECT_EQ(run.Stderr, c.stderrText);
  }
}

TEST_F(DriverTest, NoDefinitionAtAllPrintsTheHelpOnStandardErrorAndEndsWithOne) {
  // Standard output stays empty, so `r=$(dravont </dev/null)` captures nothing to eval.
  const PlainRun run = plain({});  // standard input is /dev/null, a character device
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Stderr,
            "Error: No se ha proporcionado definición de formulario por stdin ni archivo.\n" +
                plain({"-h"}).Stdout);
  EXPECT_EQ(run.Stdout, "");
}

TEST_F(DriverTest, VersionPrintsOneLineAndEndsWithZero) {
  const std::string form = write("form.txt", SimpleForm);
  // As with help, --version wins over a file and over other options.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-version"}, {"-version", form}, {"-t", "X", "--version"}}) {
    const PlainRun run = plain(args);
    EXPECT_EQ(run.Status, 0) << args[0];
    EXPECT_EQ(run.Stdout.rfind("dravont ", 0), 0u) << run.Stdout;
    // The first newline being the last byte means exactly one line.
    EXPECT_EQ(run.Stdout.find('\n'), run.Stdout.size() - 1) << run.Stdout;
    EXPECT_EQ(run.Stderr, "");
  }
}

TEST_F(DriverTest, APipedDefinitionWithoutFieldsIsReportedOnTheTerminal) {
  SpawnOptions opts;
  opts.Argv = {DRAVONT_BIN};
  // A piped definition with a terminal present: the error shows on the screen, not on standard
  // output.
  opts.Stdin = "# solo comentarios\n";
  auto session = PtySession::Start(opts);
  ASSERT_TRUE(session.has_value());
  auto& s = *session.value();
  const auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->Code, 1);
  EXPECT_EQ(s.Screen().Row(0), "Error: El formulario no contiene ningún campo válido.");
  EXPECT_EQ(s.Stdout(), "");
}

TEST_F(DriverTest, AFileNamedOnTheCommandLineIsAnsweredWithF2) {
  const std::string form = write("form.txt", SimpleForm);
  auto s = start({form});
  // Row 0 shows the default title, indented by two spaces.
  EXPECT_EQ(s->Screen().Row(0), "  Formulario");
  s->Send(F2);
  const ExitStatus status = finish(*s);
  EXPECT_TRUE(status.Exited);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), "nombre=\"Ana\"\nedad=\"30\"\n");
}

TEST_F(DriverTest, APipedDefinitionTakesItsKeysFromTheTerminal) {
  auto s = start({"-t", "Alta de Usuario"}, SimpleForm);
  EXPECT_EQ(s->Screen().Row(0), "  Alta de Usuario");
  // Edit the name, then reach the accept button and press it.
  s->Send("\x05");  // ctrl+e: end of the text
  s->Send("\x7f\x7f\x7f");
  // Every character here needs escaping inside double quotes; the answer shows a backslash before
  // each of ", $, ` and \.
  s->Send("José \"$`\\");
  s->Send(Tab);
  // From nombre, one Tab reaches edad and a second reaches the accept button, marked by the arrow.
  s->Send(Tab);
  ASSERT_TRUE(s->WaitFor("➜ [ Aceptar (F2) ]")) << s->ScreenText();
  s->Send(Enter);
  const ExitStatus status = finish(*s);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), "nombre=\"José \\\"\\$\\`\\\\\"\nedad=\"30\"\n");
}

// A long definition through a pipe is read in large pieces, and its answer,
// longer than one piece of output, is streamed out whole and in order.
TEST_F(DriverTest, ALongPipedFormIsAnsweredWhole) {
  std::string form;
  std::string want;
  // 5000 fields; the space in "campo N" becomes an underscore in the variable name, and the $ in
  // each value is escaped.
  for (int i = 0; i < 5000; ++i) {
    const std::string n = std::to_string(i);
    form += "campo " + n + "|Campo " + n + "|texto||valor $" + n + "\n";
    want += "campo_" + n + "=\"valor \\$" + n + "\"\n";
  }
  auto s = start({}, form);
  s->Send(F2);
  const ExitStatus status = finish(*s);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), want);
}

TEST_F(DriverTest, EvalOfTheAnswerGivesBackTheValues) {
  const std::string form = write("form.txt", "v|Valor|texto||a'b $HOME `x` \\n \"q\" !\n");
  auto s = start({form});
  s->Send(F2);
  ASSERT_EQ(finish(*s).Code, 0);
  PlainOptions opts;
  // The answer is fed to bash as source and the value printed back, so the quoting must survive a
  // real shell unchanged.
  opts.Argv = {"/bin/bash", "-c", s->Stdout() + "printf %s \"$v\""};
  const PlainRun run = RunPlain(opts);
  EXPECT_EQ(run.Stdout, "a'b $HOME `x` \\n \"q\" !");
}

TEST_F(DriverTest, CancellingLeavesStandardOutputEmpty) {
  const std::string form = write("form.txt", SimpleForm);
  // Four ways to cancel: Esc, Ctrl+C, three Tabs to the cancel button then Enter, and two Tabs to
  // accept, Right to cancel, then space; each must end with 1 and print nothing.
  for (const std::string& keys :
       {std::string(Esc), std::string(CtrlC), std::string(Tab) + Tab + Tab + Enter,
        std::string(Tab) + Tab + Right + " "}) {
    auto s = start({form});
    s->Send(keys);
    const ExitStatus status = finish(*s);
    EXPECT_TRUE(status.Exited);
    EXPECT_EQ(status.Code, 1);
    EXPECT_EQ(s->Stdout(), "");
  }
}

TEST_F(DriverTest, ARefusedAcceptanceShowsTheErrorsAndTheStatusLine) {
  // a is required and empty, and b is a number whose default "x" is invalid, so the first F2 is
  // refused.
  const std::string form = write("form.txt", "a|Primero|texto|--requerido\nb|Segundo|numero||x\n");
  auto s = start({form});
  s->Send(F2);
  ASSERT_TRUE(s->WaitFor("Existen errores en la validación")) << s->ScreenText();
  EXPECT_TRUE(s->WaitFor("⚠ Este campo es obligatorio"));
  EXPECT_TRUE(s->WaitFor("⚠ Debe ser un número válido"));
  // The typed text lands in a, as the expected answer shows.
  s->Send("ok");
  s->Send(Tab);
  s->Send("\x15");  // ctrl+u clears the number
  s->Send("7");
  s->Send(F2);
  const ExitStatus status = finish(*s);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), "a=\"ok\"\nb=\"7\"\n");
}

TEST_F(DriverTest, TitleAndFileFollowTheCommandLineRules) {
  write("form.txt", SimpleForm);
  write("-form.txt", "dash|Con guion|texto\n");
  {
    // The file ends option parsing, so -t X is ignored and the default title stays.
    auto s = start({"form.txt", "-t", "X"});  // options after the file are not options
    EXPECT_EQ(s->Screen().Row(0), "  Formulario");
    s->Send(Esc);
    finish(*s);
  }
  {
    // Of -t and --titulo, the last one given wins.
    auto s = start({"-t", "X", "--titulo", "Y", "form.txt"});
    EXPECT_EQ(s->Screen().Row(0), "  Y");
    s->Send(Esc);
    finish(*s);
  }
  {
    // "--" ends options, so a file whose name starts with a dash can be named.
    auto s = start({"--", "-form.txt"});
    EXPECT_NE(s->ScreenText().find("Con guion"), std::string::npos);
    s->Send(Esc);
    finish(*s);
  }
  {
    // -h=false turns help off, so the form runs and Esc ends it with 1.
    auto s = start({"-h=false", "form.txt"});
    s->Send(Esc);
    EXPECT_EQ(finish(*s).Code, 1);
  }
}

TEST_F(DriverTest, ControlCharactersFromTheDefinitionNeverReachTheTerminal) {
  // An OSC sequence in a label would set the window title; an escape in a
  // value would change the terminal's modes.
  const std::string form = write("form.txt", "v|Eti\x1b]0;pwned\aqueta|texto||va\x1b[?1049hlor\n");
  auto s = start({form});
  // Drawn holds the raw bytes written to the terminal; neither sequence may appear in it.
  EXPECT_EQ(s->Drawn().find("\x1b]0;"), std::string::npos);
  EXPECT_EQ(s->Drawn().find("\x1b[?1049h"), std::string::npos);
  // The escape and bell bytes in the label are drawn as U+FFFD, while the printable rest of the
  // sequence stays.
  EXPECT_NE(s->ScreenText().find("Eti\uFFFD]0;pwned\uFFFDqueta"), std::string::npos)
      << s->ScreenText();
  s->Send(F2);
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(), "v=\"va\x1b[?1049hlor\"\n");  // the answer itself is kept
}

TEST_F(DriverTest, AResizeRelaysTheWindow) {
  std::string def;
  for (int i = 0; i < 12; ++i) {
    def += "c" + std::to_string(i) + "|Campo " + std::to_string(i) + "|texto\n";
  }
  const std::string form = write("form.txt", def);
  // At 24 rows only fields 1-2 of 12 fit; after growing to 40 rows the next redraw shows 1-6.
  auto s = start({form}, std::nullopt, 24, 100);
  ASSERT_TRUE(s->WaitFor("Campos 1-2 de 12")) << s->ScreenText();
  s->Resize(40, 100);
  s->Send(Tab);  // the window follows the focus with the new budget
  ASSERT_TRUE(s->WaitFor("Campos 1-6 de 12")) << s->ScreenText();
  s->Send(Esc);
  finish(*s);
}

TEST_F(DriverTest, AFailedWriteOfTheAnswerIsAFailure) {
  const std::string form = write("form.txt", SimpleForm);
  // Writing to /dev/full fails for lack of space, and ">&-" leaves standard output closed; both
  // must end with 1 and an error on the screen.
  for (const std::string& redirect : {std::string("> /dev/full"), std::string(">&-")}) {
    SpawnOptions opts;
    // `sh -c` gets the program as $0 and the form as $1, then execs it with the redirect applied.
    opts.Argv = {"/bin/sh", "-c", "exec \"$0\" \"$1\" " + redirect, DRAVONT_BIN, form};
    auto session = PtySession::Start(opts);
    ASSERT_TRUE(session.has_value());
    auto& s = *session.value();
    ASSERT_TRUE(s.WaitFor("Cancelar (Esc)"));
    s.Send(F2);
    const ExitStatus status = finish(s);
    EXPECT_EQ(status.Code, 1) << redirect;
    EXPECT_TRUE(s.WaitFor("Error al escribir las respuestas")) << s.ScreenText();
  }
}

// The column of the last non-blank cell of a row, counted in cells.
int lastCell(const VtermScreen& screen, int row) {
  // Scans from the right; a cell with no characters or a single space counts as blank, and -1
  // means the whole row is blank.
  for (int col = screen.Cols() - 1; col >= 0; --col) {
    if (!screen.CellAt(row, col).Chars.empty() && screen.CellAt(row, col).Chars != " ") {
      return col;
    }
  }
  return -1;
}

// Every frame on screen has its right border in one column.
void expectFramesAligned(const VtermScreen& screen) {
  // Each top-right corner sets the column that the following side and bottom-right borders must
  // match; rows ending in anything else are skipped.
  int corner = -1;
  for (int row = 0; row < screen.Rows(); ++row) {
    const int last = lastCell(screen, row);
    if (last < 0) {
      continue;
    }
    const std::string& chars = screen.CellAt(row, last).Chars;
    if (chars == "╮") {
      corner = last;
    } else if (chars == "│" || chars == "╯") {
      EXPECT_EQ(last, corner) << "row " << row << ": " << screen.Row(row);
    }
  }
}

TEST_F(DriverTest, OddContentDrawsWithAlignedFrames) {
  // Builds "0,1,...,9999" as the option list.
  std::string many;  // 10,000 options still fit in one definition line
  for (int i = 0; i < 10000; ++i) {
    many += (i > 0 ? "," : "") + std::to_string(i);
  }
  // A 300-character label, double-width CJK and emoji, combining marks, a select with empty
  // options and a multiselect with 10,000 options all have to keep frame borders in one column.
  const std::string form =
      write("form.txt", "|" + std::string(300, 'L') + "|etiqueta\n" +
                            "ancho|漢字テスト 😀 n\u0303|texto||日本語のテキスト 👩\u200d💻\n"
                            "comb|Combinadas|texto||n\u0303o\u0301 e\u0301\n"
                            "vacias|Vacías|select||a,,b,\n"
                            "muchas|Muchas|multiselect||" +
                            many + "\n");
  auto s = start({form}, std::nullopt, 40, 100);
  expectFramesAligned(s->Screen());
  s->Send(Tab);
  // Tab moves from ancho to comb; the text goes at the end of comb's value, as the answer shows.
  s->Send("ñ漢");
  // The screen is checked only after output has stopped, so a half-drawn frame is not judged.
  ASSERT_TRUE(s->WaitQuiet());
  expectFramesAligned(s->Screen());
  s->Send(F2);
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(),
            "ancho=\"日本語のテキスト 👩\u200d💻\"\ncomb=\"n\u0303o\u0301 e\u0301ñ漢\"\n"
            "vacias=\"a\"\nmuchas=\"\"\n");
}

TEST_F(DriverTest, OnlyLabelsStillRunsAndAccepts) {
  // Both "etiqueta" and "label" make label lines, so the form has no field at all.
  const std::string form = write("form.txt", "|Uno|etiqueta\n|Dos|label\n");
  auto s = start({form});
  EXPECT_TRUE(s->WaitFor("Campos 0-0 de 0"));
  EXPECT_TRUE(s->WaitFor("➜ [ Aceptar (F2) ]"));
  s->Send(Enter);
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(), "");
}

TEST_F(DriverTest, BurstsOfRandomInputAndResizesNeverBreakTheTerminal) {
  const std::string form =
      write("form.txt",
            "a|Texto|texto|--requerido\nb|Número|numero\nc|Fecha|fecha\nd|Notas|textarea\n"
            "e|Uno|select||x,y,z\nf|Varios|multiselect||1,2,3,4,5,6\ng|Sí o no|toggle\n");
  // A fixed seed makes every run send the same bytes and sizes.
  std::mt19937 rng(20261217);
  for (int round = 0; round < 5; ++round) {
    SpawnOptions opts;
    opts.Argv = {DRAVONT_BIN, form};
    // A stray Ctrl+E starts /bin/true as the editor, which ends at once; PATH names no real
    // directory.
    opts.Env = {{"EDITOR", "/bin/true"}, {"PATH", "/nonexistent"}};
    auto session = PtySession::Start(opts);
    ASSERT_TRUE(session.has_value());
    auto& s = *session.value();
    ASSERT_TRUE(s.WaitFor("Cancelar (Esc)"));
    for (int burst = 0; burst < 40; ++burst) {
      std::string bytes;
      // Each burst is 1 to 64 bytes.
      const int len = static_cast<int>(rng() % 64) + 1;
      for (int i = 0; i < len; ++i) {
        // Mostly printable and escape-sequence bytes, never the quitting keys.
        // Ctrl+\, Ctrl+Z and Ctrl+S are left out too: whenever the terminal
        // is not raw (an editor run, or once the program has given it back)
        // the line discipline turns them into SIGQUIT, SIGTSTP or a stopped
        // output, which is the terminal's doing and not the program's.
        char c = static_cast<char>(rng() % 128);
        // Ctrl+C, Esc, Ctrl+\, Ctrl+Z and Ctrl+S are replaced by '[' or 'A'.
        if (c == 0x03 || c == 0x1b || c == 0x1c || c == 0x1a || c == 0x13) {
          c = (rng() % 2) != 0 ? '[' : 'A';
        }
        bytes.push_back(c);
      }
      s.Send(bytes);
      // Bursts 0, 10, 20 and 30 resize to 1-40 rows by 1-120 columns.
      if (burst % 10 == 0) {
        s.Resize(static_cast<int>(rng() % 40) + 1, static_cast<int>(rng() % 120) + 1);
      }
    }
    // Back to a normal size before ending the round.
    s.Resize(40, 100);
    // The bursts can tab to a button and press it, and a Ctrl+E still queued
    // hands the terminal to the editor. Ctrl+C is sent only while the form
    // waits for keys; typed at any other time it is a real SIGINT for the
    // editor, or for a program that has already given the terminal back.
    bool formUp = false;
    // Waits until the form is waiting for keys or the program has ended on its own.
    ASSERT_TRUE(s.WaitUntil([&] {
      formUp = s.AwaitsKeys();
      return formUp || !s.Running();
    })) << s.ScreenText();
    if (formUp) {
      s.Send(CtrlC);
    }
    const auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.ScreenText();
    // The program must end by exiting, never by a signal.
    EXPECT_TRUE(status->Exited) << "ended by signal " << status->Signal;
    // Only a Ctrl+C cancel has a known outcome, 1 with nothing printed; a button pressed by the
    // bursts may have ended it otherwise.
    if (formUp) {
      EXPECT_EQ(status->Code, 1) << s.ScreenText();
      EXPECT_EQ(s.Stdout(), "");
    }
    // The terminal modes must be restored in every round, however it ended.
    EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
  }
}

}  // namespace
}  // namespace dravont::e2e
