// The form asked line by line, from the outside: the real program in a
// pseudo-terminal with TERM=dumb (or DRAVONT_ACCESIBLE), answered as a person
// types, with the raw output checked for escape sequences and the terminal's
// settings checked after every end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include "harness.h"
#include "keys.h"
#include "scratch_dir.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* AnswerPrompt = "Respuesta: ";
constexpr const char* AcceptPrompt = "[s/n/número de campo para corregir] ";

// Every field type, with starting values where the form has them.
const std::string EveryType =
    "|Datos de la cuenta|label||\n"
    "nombre|Nombre|texto|--requerido|\n"
    "clave|Clave|password||\n"
    "edad|Edad|numero|--minimo 18|\n"
    "alta|Alta|fecha||\n"
    "rol|Rol|select||admin=Administrador,user=Usuario,guest=Invitado\n"
    "subs|Suscripciones|multiselect||boletin=Boletín,ofertas=Ofertas,avisos=Avisos\n"
    "activo|Activo|toggle||\n"
    "notas|Notas|textarea||\n";

const std::string EveryTypeAnswers =
    "nombre=\"Ana\"\n"
    "clave=\"s3cr3t0\"\n"
    "edad=\"30\"\n"
    "alta=\"2024-02-29\"\n"
    "rol=\"user\"\n"
    "subs=\"boletin,avisos\"\n"
    "activo=\"true\"\n"
    "notas=\"hola\nmundo\"\n";

std::size_t count(std::string_view hay, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = hay.find(needle); at != std::string_view::npos;
       at = hay.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// Types answers only once the program asks for them, so a password is never
// typed before echo is off.
class Person {
 public:
  explicit Person(PtySession& s) : s_(s) {}

  // Waits for the next `prompt`, then types `line` and Enter.
  void Say(const std::string& prompt, const std::string& line) {
    WaitFor(prompt);
    s_.Send(line + "\r");
  }

  // Answers `lines` one after the other, each at its own `prompt`.
  void SayEach(const std::string& prompt, std::initializer_list<std::string> lines) {
    for (const auto& line : lines) {
      Say(prompt, line);
    }
  }

  void WaitFor(const std::string& prompt) {
    const std::size_t n = ++seen_[prompt];
    ASSERT_TRUE(s_.WaitUntil([&] { return count(s_.Drawn(), prompt) >= n; }))
        << "waiting for «" << prompt << "» #" << n << "\n"
        << s_.Drawn();
  }

 private:
  PtySession& s_;
  std::map<std::string, std::size_t> seen_;
};

class LinesTest : public ::testing::Test {
 protected:
  std::unique_ptr<PtySession> start(const std::string& form,
                                    std::vector<std::pair<std::string, std::string>> env = {
                                        {"TERM", "dumb"}}) {
    SpawnOptions opts;
    opts.Argv = {DRAVONT_BIN, dir_.Write("form.txt", form)};
    opts.Cols = 200;
    opts.Env = std::move(env);
    // The mode must not come from the environment the tests run in.
    if (std::none_of(opts.Env.begin(), opts.Env.end(),
                     [](const auto& var) { return var.first == "DRAVONT_ACCESIBLE"; })) {
      opts.Env.emplace_back("DRAVONT_ACCESIBLE", "");
    }
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    return std::move(session.value());
  }

  // Waits for the end; the terminal must be as it was and no escape sequence
  // may have been written, whatever was typed.
  static ExitStatus finish(PtySession& s) {
    const auto status = s.WaitExit();
    EXPECT_TRUE(status.has_value()) << s.Drawn();
    EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
    EXPECT_EQ(s.Drawn().find('\x1b'), std::string::npos) << s.Drawn();
    return status.value_or(ExitStatus{});
  }

  static void answerEveryType(PtySession& s, Person& p) {
    // The first, empty, answer leaves the required name empty: it is asked again.
    p.SayEach(AnswerPrompt, {"", "Ana", "s3cr3t0", "30", "2024-02-29", "2", "1, 3", "s"});
    p.WaitFor(":e abre el editor externo.");
    s.Send("hola\rmundo\r.\r");
  }

  ScratchDir dir_{"dravont_lines_"};
};

TEST_F(LinesTest, EveryTypeAnsweredLineByLineGivesTheFormsAssignments) {
  auto s = start(EveryType);
  Person p(*s);
  answerEveryType(*s, p);
  p.Say(AcceptPrompt, "s");
  const ExitStatus status = finish(*s);
  EXPECT_TRUE(status.Exited);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), EveryTypeAnswers);
  EXPECT_NE(s->Drawn().find("Error: Este campo es obligatorio"), std::string::npos);
  EXPECT_NE(s->Drawn().find("2. Clave (clave): *******"), std::string::npos);
  // Never echoed, never shown.
  EXPECT_EQ(s->Drawn().find("s3cr3t0"), std::string::npos) << s->Drawn();
}

// The same answers given to the drawn form with its keys.
TEST_F(LinesTest, TheDrawnFormGivesTheSameAssignments) {
  auto s = start(EveryType, {{"TERM", "xterm-256color"}});
  ASSERT_TRUE(s->WaitFor("Cancelar (Esc)"));
  const char* Tab = "\t";
  const char* Right = "\x1b[C";
  s->Send("Ana");
  s->Send(Tab);
  s->Send("s3cr3t0");
  s->Send(Tab);
  s->Send("30");
  s->Send(Tab);
  s->Send("2024-02-29");
  s->Send(Tab);
  s->Send(Right);
  s->Send(Tab);
  s->Send(" ");
  s->Send(Right);
  s->Send(Right);
  s->Send(" ");
  s->Send(Tab);
  s->Send(" ");
  s->Send(Tab);
  s->Send("hola\rmundo");
  s->Send("\x1bOQ");  // F2
  const auto status = s->WaitExit();
  ASSERT_TRUE(status.has_value()) << s->ScreenText();
  EXPECT_EQ(status->Code, 0);
  EXPECT_EQ(s->Stdout(), EveryTypeAnswers);
}

TEST_F(LinesTest, InvalidAnswersAreAskedAgainWithTheFormsMessage) {
  auto s = start("edad|Edad|numero|--minimo 18|\nf|Fecha|fecha||\n");
  Person p(*s);
  p.SayEach(AnswerPrompt, {"17", "tres", "18", "2023-02-29", "01/03/2023"});
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(*s).Code, 0);
  const std::string& out = s->Drawn();
  EXPECT_NE(out.find("17\r\nError: El valor mínimo permitido es 18\r\nRespuesta: "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("tres\r\nError: Debe ser un número válido\r\n"), std::string::npos);
  EXPECT_NE(out.find("Error: Fecha no válida (ejemplos: AAAA-MM-DD o DD/MM/AAAA)"),
            std::string::npos);
  EXPECT_EQ(s->Stdout(), "edad=\"18\"\nf=\"01/03/2023\"\n");
}

TEST_F(LinesTest, AFieldIsCorrectedFromTheSummary) {
  auto s = start("|Datos|label||\na|Primero|texto||\nb|Segundo|select||x=Equis,y=Ye\n");
  Person p(*s);
  p.SayEach(AnswerPrompt, {"uno", ""});
  p.Say(AcceptPrompt, "2");
  p.Say(AnswerPrompt, "y");
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_NE(s->Drawn().find("2. Segundo (b): Ye"), std::string::npos) << s->Drawn();
  EXPECT_EQ(s->Stdout(), "a=\"uno\"\nb=\"y\"\n");
}

TEST_F(LinesTest, CancellingEndsWithOneAndNothingOnStandardOutput) {
  struct Case {
    const char* Name;
    std::string Prompt;
    const char* Keys;
  };

  for (const Case& c :
       {Case{"n", AcceptPrompt, "n\r"}, Case{"ctrl+d", AnswerPrompt, CtrlD},
        Case{"ctrl+c", AnswerPrompt, CtrlC}, Case{"ctrl+c in the summary", AcceptPrompt, CtrlC}}) {
    auto s = start("a|A|texto||hecho\nb|B|texto||\n");
    Person p(*s);
    if (c.Prompt == AcceptPrompt) {
      p.SayEach(AnswerPrompt, {"", ""});
    }
    p.WaitFor(c.Prompt);
    s->Send(c.Keys);
    const ExitStatus status = finish(*s);
    EXPECT_TRUE(status.Exited) << c.Name;
    EXPECT_EQ(status.Code, 1) << c.Name;
    EXPECT_EQ(s->Stdout(), "") << c.Name;
    EXPECT_NE(s->Drawn().find("Formulario cancelado."), std::string::npos) << c.Name;
  }
}

TEST_F(LinesTest, AccessibleModeOnACapableTerminal) {
  auto s = start(EveryType, {{"DRAVONT_ACCESIBLE", "1"}, {"TERM", "xterm-256color"}});
  Person p(*s);
  answerEveryType(*s, p);
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(), EveryTypeAnswers);
}

TEST_F(LinesTest, NoTermAtAllAndAPipedDefinition) {
  SpawnOptions opts;
  opts.Argv = {DRAVONT_BIN};
  opts.Stdin = "a|A|texto||\n";
  opts.Env = {{"TERM", ""}, {"DRAVONT_ACCESIBLE", ""}};
  auto session = PtySession::Start(opts);
  ASSERT_TRUE(session.has_value());
  auto& s = *session.value();
  Person p(s);
  p.Say(AnswerPrompt, "desde la terminal");
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(s).Code, 0);
  EXPECT_EQ(s.Stdout(), "a=\"desde la terminal\"\n");
}

// Control characters and escape sequences from the definition and from the
// person, a long answer, invalid UTF-8, and a last line ended by Ctrl+D
// instead of a line feed.
TEST_F(LinesTest, BadInputNeverReachesTheTerminal) {
  auto s = start(
      "a|Eti\x1b[2Jqueta|texto|--ayuda \"ay\x07uda\"|\n"
      "b|Largo|textarea||\n"
      "c|Bytes|texto||\n");
  Person p(*s);
  p.Say(AnswerPrompt, "v\x1b[31mrojo\x1b[0m");
  p.WaitFor(":e abre el editor externo.");
  const std::string longLine(3000, 'x');
  s->Send(longLine + "\r.\r");
  p.Say(AnswerPrompt, "\xff\xfe ok");
  p.WaitFor(AcceptPrompt);
  s->Send("s");
  s->Send(CtrlD);
  s->Send(CtrlD);
  const ExitStatus status = finish(*s);
  EXPECT_EQ(status.Code, 0);
  EXPECT_EQ(s->Stdout(), "a=\"v[31mrojo[0m\"\nb=\"" + longLine + "\"\nc=\"\xff\xfe ok\"\n");
  EXPECT_NE(s->Drawn().find("Eti\uFFFD[2Jqueta"), std::string::npos);
  EXPECT_NE(s->Drawn().find("3. Bytes (c): \uFFFD\uFFFD ok"), std::string::npos) << s->Drawn();
}

TEST_F(LinesTest, AClosedTerminalEndsWithOne) {
  auto s = start("a|A|texto||\n");
  Person p(*s);
  p.WaitFor(AnswerPrompt);
  s->Signal(SIGHUP);
  const ExitStatus status = finish(*s);
  EXPECT_TRUE(status.Exited);
  EXPECT_EQ(status.Code, 1);
  EXPECT_EQ(s->Stdout(), "");
}

// Ctrl+Z gives the person's settings back while stopped; a signal that ends
// the program puts them back before it ends by that signal.
TEST_F(LinesTest, SignalsPutTheTerminalBack) {
  auto s = start("a|A|texto||\n");
  Person p(*s);
  p.WaitFor(AnswerPrompt);
  s->Send("\x1a");  // ctrl+z
  ASSERT_TRUE(s->WaitStopped());
  EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
  s->Signal(SIGCONT);
  s->Send("sigo\r");
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(), "a=\"sigo\"\n");

  auto t = start("a|A|texto||\n");
  Person q(*t);
  q.WaitFor(AnswerPrompt);
  t->Signal(SIGTERM);
  const ExitStatus status = finish(*t);
  EXPECT_FALSE(status.Exited);
  EXPECT_EQ(status.Signal, SIGTERM);
  EXPECT_EQ(t->Stdout(), "");
}

// ":e" runs the editor with the terminal as the person had it, then goes on.
TEST_F(LinesTest, TheExternalEditorEditsATextArea) {
  const std::string editor = dir_.Write("editor.sh",
                                        "#!/bin/sh\n"
                                        "printf 'editado\\n\\n' > \"$1\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  auto s = start("n|Notas|textarea||antes\n",
                 {{"TERM", "dumb"}, {"EDITOR", editor}, {"TMPDIR", dir_.Path().string()}});
  Person p(*s);
  p.WaitFor(":e abre el editor externo.");
  s->Send(":e\r");
  p.WaitFor("Texto actualizado desde el editor externo.");
  p.Say(AcceptPrompt, "s");
  EXPECT_EQ(finish(*s).Code, 0);
  EXPECT_EQ(s->Stdout(), "n=\"editado\"\n");
}

}  // namespace
}  // namespace dravont::e2e
