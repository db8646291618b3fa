// Handing a field to an outside program: the external editor for a text
// area and fzf for long option lists, with stand-in programs that record
// what they were given and answer as each test needs, and with the real
// vim and fzf.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "harness.h"
#include "keys.h"

namespace dravont::e2e {
namespace {

namespace fs = std::filesystem;

// Records its argument, the file's content and mode, then answers with
// $EDIT_WITH (printf format) and $EDIT_STATUS; $EDIT_LINK puts a symbolic
// link to it in the file's place, $EDIT_FIFO a FIFO.
const char* FakeEditor = R"(#!/bin/sh
printf '%s' "$1" > "$LOG/editor-arg"
cat "$1" > "$LOG/editor-content"
stat -c %a "$1" > "$LOG/editor-mode"
if [ -n "${EDIT_REMOVE:-}" ]; then rm -f "$1"; fi
if [ -n "${EDIT_LINK:-}" ]; then rm -f "$1"; ln -s "$EDIT_LINK" "$1"; fi
if [ -n "${EDIT_FIFO:-}" ]; then rm -f "$1"; mkfifo "$1"; fi
if [ -n "${EDIT_WITH+x}" ]; then printf "$EDIT_WITH" > "$1"; fi
exit "${EDIT_STATUS:-0}"
)";

// Records its arguments (one per line) and input, prints $FZF_OUT and ends
// with $FZF_STATUS.
const char* FakeFzf = R"(#!/bin/sh
: > "$LOG/fzf-args"
for a in "$@"; do printf '%s\n' "$a" >> "$LOG/fzf-args"; done
cat > "$LOG/fzf-input"
printf "${FZF_OUT:-}"
exit "${FZF_STATUS:-0}"
)";

// Each test gets a directory named after the process id and the test, holding bin (the fake
// programs, put first on PATH), log (where the fakes record what they saw) and tmp (the program's
// TMPDIR). This lets a test inspect the temporary files the program leaves behind.
class ExternalTest : public ::testing::Test {
 protected:
  // The directories must exist before script writes the fake editor, because an ofstream does not
  // create missing parent directories.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dravont_external_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "log");
    fs::create_directories(dir_ / "tmp");
    script("bin/fake-editor", FakeEditor);
  }

  // Removing the whole tree also removes a temporary file the program was expected to leave
  // behind, as in the failed-editor test.
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces every permission bit with owner read, write and execute, so the file can be run as a
  // program through its #! line.
  void script(const std::string& name, const std::string& body) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << body;
    fs::permissions(path, fs::perms::owner_all);
  }

  // Writes in binary so the bytes land exactly as given, then returns the full path for use as an
  // argument.
  std::string write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return (dir_ / name).string();
  }

  // A log file that was never written reads as an empty string, so tests compare with "" to show
  // that a fake program never ran.
  std::string logged(const std::string& name) {
    std::ifstream in(dir_ / "log" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // EDITOR and VISUAL are given empty values, and buildEnv drops a variable whose value is empty,
  // so editors inherited from the caller never leak in. A test's own pairs are appended after
  // these and so override them; an EDITOR pair, for example, restores the variable.
  std::unique_ptr<PtySession> start(const std::string& form,
                                    std::vector<std::pair<std::string, std::string>> env) {
    SpawnOptions opts;
    opts.Argv = {DRAVONT_BIN, write("form.txt", form)};
    opts.Rows = 50;
    opts.Cols = 120;
    opts.Env = {{"LOG", (dir_ / "log").string()},
                {"TMPDIR", (dir_ / "tmp").string()},
                {"PATH", (dir_ / "bin").string() + ":/usr/bin:/bin"},
                {"EDITOR", ""},
                {"VISUAL", ""},
                {"HOME", dir_.string()}};
    // The test's own settings come last and so win.
    opts.Env.insert(opts.Env.end(), env.begin(), env.end());
    auto session = PtySession::Start(opts);
    EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
    auto s = std::move(session.value());
    // The footer text marks a fully drawn form; keys sent before it appears could reach the
    // program before it reads input.
    EXPECT_TRUE(s->WaitFor("Cancelar (Esc)")) << s->ScreenText();
    return s;
  }

  // Accepts the form and returns what it printed.
  static std::string accept(PtySession& s) {
    // F2 accepts the form. A clean exit with status 0 and terminal modes equal to those at spawn
    // are both required before the printed answers count.
    s.Send(F2);
    const auto status = s.WaitExit();
    EXPECT_TRUE(status.has_value() && status->Exited && status->Code == 0) << s.ScreenText();
    EXPECT_TRUE(SameTermios(s.TermiosBefore(), s.TermiosNow()));
    return s.Stdout();
  }

  // Tests use an empty list to show that the program removed its temporary file, and a size of one
  // to show that it kept it.
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "tmp")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

// One textarea field, notas, whose default is written with a literal backslash-n; the editor test
// shows it reaches the file as a real line break, "uno\ndos".
const std::string TextareaForm = "notas|Notas|textarea||uno\\ndos\n";

// EDIT_WITH is a printf format, so the editor writes "nuevo", a newline, a blank line, "fin", CR
// LF, then another newline. The accepted value is "nuevo\n\nfin": every trailing CR and LF is
// dropped, while the blank line inside the text is kept.
TEST_F(ExternalTest, EditorRoundTripStripsTrailingLineBreaksAndRemovesTheFile) {
  auto s = start(TextareaForm, {{"EDITOR", (dir_ / "bin/fake-editor").string()},
                                {"EDIT_WITH", "nuevo\\n\\nfin\\r\\n\\n"}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo.")) << s->ScreenText();
  const std::string arg = logged("editor-arg");
  // The file the editor gets sits directly in TMPDIR and is named dravont_<digits>.txt.
  EXPECT_TRUE(std::regex_match(arg, std::regex(".*/tmp/dravont_[0-9]+\\.txt"))) << arg;
  EXPECT_EQ(fs::path(arg).parent_path(), dir_ / "tmp");
  EXPECT_EQ(logged("editor-content"), "uno\ndos");
  EXPECT_EQ(logged("editor-mode"), "600\n");
  EXPECT_TRUE(tempFiles().empty());
  EXPECT_EQ(accept(*s), "notas=\"nuevo\n\nfin\"\n");
}

// The editor rewrites the file to "cambiado" but exits with status 1, so the field keeps its old
// text, no success message shows and the temporary file stays in tmp.
TEST_F(ExternalTest, EditorFailureLeavesFieldStatusAndFile) {
  auto s = start(TextareaForm, {{"EDITOR", (dir_ / "bin/fake-editor").string()},
                                {"EDIT_WITH", "cambiado"},
                                {"EDIT_STATUS", "1"}});
  s->Send(CtrlE);
  // A failed edit shows no message to wait for. The test waits for the fake's last log, then for
  // the screen to settle.
  ASSERT_TRUE(s->WaitUntil([&] { return !logged("editor-mode").empty(); }));
  ASSERT_TRUE(s->WaitQuiet());
  EXPECT_EQ(s->ScreenText().find("Texto actualizado"), std::string::npos);
  EXPECT_EQ(tempFiles().size(), 1u);
  EXPECT_EQ(accept(*s), "notas=\"uno\ndos\"\n");
}

TEST_F(ExternalTest, MissingEditorChangesNothing) {
  auto s = start(TextareaForm, {{"EDITOR", "no-such-editor"}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitQuiet());
  EXPECT_EQ(s->ScreenText().find("Texto actualizado"), std::string::npos);
  EXPECT_EQ(accept(*s), "notas=\"uno\ndos\"\n");
}

// The editor deletes the file, yet the form still shows the success message; the field keeps its
// old text because nothing could be read.
TEST_F(ExternalTest, UnreadableFileAfterTheEditorKeepsTheField) {
  auto s =
      start(TextareaForm, {{"EDITOR", (dir_ / "bin/fake-editor").string()}, {"EDIT_REMOVE", "1"}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo."));
  EXPECT_EQ(accept(*s), "notas=\"uno\ndos\"\n");
}

// Whatever an editor leaves in the file's place other than a regular file is
// not read: reading /dev/zero or a FIFO nobody writes would never end.
TEST_F(ExternalTest, AnythingButARegularFileAfterTheEditorKeepsTheField) {
  write("secret", "secreto");
  // Three cases: a link to a device that never ends, a link to a regular file outside tmp, and a
  // FIFO.
  const std::vector<std::pair<std::string, std::string>> cases[] = {
      {{"EDIT_LINK", "/dev/zero"}},
      {{"EDIT_LINK", (dir_ / "secret").string()}},
      {{"EDIT_FIFO", "1"}},
  };
  for (const auto& extra : cases) {
    // The case is copied so EDITOR can be added; each case runs in a fresh session.
    auto env = extra;
    env.emplace_back("EDITOR", (dir_ / "bin/fake-editor").string());
    auto s = start(TextareaForm, env);
    s->Send(CtrlE);
    ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo.")) << extra[0].second;
    EXPECT_EQ(accept(*s), "notas=\"uno\ndos\"\n") << extra[0].second;
    EXPECT_TRUE(tempFiles().empty()) << extra[0].second;
  }
  // Secret must survive, because removing the link left in the temporary file's place removes the
  // link, not its target.
  EXPECT_TRUE(fs::exists(dir_ / "secret"));
}

// The editor's name is a program's name, whole: no shell ever reads it.
TEST_F(ExternalTest, EditorNamesAreNeverReadByAShell) {
  // The path contains a space, and the form accepts with "con espacio", showing the whole path was
  // run as one program.
  script("bin/my editor", "#!/bin/sh\nprintf 'con espacio' > \"$1\"\n");
  auto s = start(TextareaForm, {{"EDITOR", (dir_ / "bin/my editor").string()}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo."));
  EXPECT_EQ(accept(*s), "notas=\"con espacio\"\n");

  // Each name, if a shell read it, would create log/ran. As a program name, none of them exists.
  // The field stays as it was, no marker appears, and the empty editor-arg shows fake-editor never
  // ran either.
  for (const std::string editor : {"fake-editor; touch $LOG/ran", "fake-editor $(touch $LOG/ran)",
                                   "`touch $LOG/ran`", "fake-editor | touch $LOG/ran"}) {
    auto t = start(TextareaForm, {{"EDITOR", editor}});
    t->Send(CtrlE);
    ASSERT_TRUE(t->WaitQuiet());
    EXPECT_EQ(accept(*t), "notas=\"uno\ndos\"\n") << editor;
    EXPECT_FALSE(fs::exists(dir_ / "log/ran")) << editor;
    EXPECT_EQ(logged("editor-arg"), "") << editor;
  }
}

// While the editor has the terminal, an interrupt or quit sent to the form
// alone is ignored, as a shell ignores it while it waits for a command; a
// termination ends the form by that signal once the editor is done. Either
// way the terminal keeps its modes and nothing reaches standard output.
TEST_F(ExternalTest, SignalsWhileTheEditorRuns) {
  // The slow editor marks that it started, then sleeps without touching the file, leaving time to
  // send a signal while it holds the terminal.
  script("bin/slow-editor", "#!/bin/sh\n: > \"$LOG/started\"\nsleep 1\n");
  for (const int sig : {SIGINT, SIGQUIT, SIGTERM}) {
    // The marker is removed each round so the wait below sees this round's editor start, not the
    // previous one's.
    fs::remove(dir_ / "log/started");
    auto s = start(TextareaForm, {{"EDITOR", (dir_ / "bin/slow-editor").string()}});
    s->Send(CtrlE);
    ASSERT_TRUE(s->WaitUntil([&] { return fs::exists(dir_ / "log/started"); })) << sig;
    // Signal sends only to the program's own process id, so the editor does not receive it.
    s->Signal(sig);
    // Under SIGTERM the form must die by that signal rather than exit, print nothing and leave the
    // terminal modes as they were.
    if (sig == SIGTERM) {
      const auto status = s->WaitExit();
      ASSERT_TRUE(status.has_value());
      EXPECT_FALSE(status->Exited);
      EXPECT_EQ(status->Signal, SIGTERM);
      EXPECT_EQ(s->Stdout(), "");
      EXPECT_TRUE(SameTermios(s->TermiosBefore(), s->TermiosNow()));
    } else {
      ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo.")) << sig;
      EXPECT_EQ(accept(*s), "notas=\"uno\ndos\"\n") << sig;
    }
  }
}

// TMPDIR names a directory that does not exist, so no temporary file can be created and the editor
// is never started.
TEST_F(ExternalTest, NoTemporaryDirectoryMeansNoEditor) {
  auto s = start(TextareaForm, {{"EDITOR", (dir_ / "bin/fake-editor").string()},
                                {"TMPDIR", (dir_ / "missing").string()}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitFor("Error al crear archivo temporal para el editor.")) << s->ScreenText();
  EXPECT_EQ(logged("editor-arg"), "");
}

// The field's own --editor option wins over EDITOR. The other log proves it ran, and the empty
// editor-arg proves fake-editor did not.
TEST_F(ExternalTest, TheFieldsOwnEditorComesFirst) {
  script("bin/other-editor", "#!/bin/sh\necho other > \"$LOG/other\"\nprintf 'de otro' > \"$1\"\n");
  auto s = start("notas|Notas|textarea|--editor " + (dir_ / "bin/other-editor").string() + "|x\n",
                 {{"EDITOR", (dir_ / "bin/fake-editor").string()}});
  s->Send("\x1b[21~");  // f10
  ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo."));
  EXPECT_EQ(logged("other"), "other\n");
  EXPECT_EQ(logged("editor-arg"), "");
  EXPECT_EQ(accept(*s), "notas=\"de otro\"\n");
}

// Builds a field of twelve options, "k1=Opción 1, k2=Opción 2, …", with no default; the tests show
// the value is then k1.
std::string longSelect(const std::string& type) {
  std::string options;
  for (int i = 1; i <= 12; ++i) {
    options +=
        (i > 1 ? ", " : "") + std::string("k") + std::to_string(i) + "=Opción " + std::to_string(i);
  }
  return "sel|Elija|" + type + "||" + options + "\n";
}

// FZF_OUT is a printf format, so fzf "prints" k7, a tab, the label and a newline; only the key
// before the tab becomes the value.
TEST_F(ExternalTest, FzfGetsItsArgumentsAndOneLinePerOption) {
  script("bin/fzf", FakeFzf);
  auto s = start(longSelect("select"), {{"FZF_OUT", "k7\\tOpción 7\\n"}});
  s->Send(F3);
  ASSERT_TRUE(s->WaitFor("Selección actualizada con éxito.")) << s->ScreenText();
  EXPECT_EQ(logged("fzf-args"),
            "--height=40%\n--reverse\n--delimiter=\t\n--with-nth=2\n"
            "--prompt=Seleccione una opción: \n");
  // The expected input is one "key<TAB>label" line per option in option order, with no line break
  // after the last; --with-nth=2 makes fzf show only the label.
  std::string input;
  for (int i = 1; i <= 12; ++i) {
    input += (i > 1 ? "\n" : "") + std::string("k") + std::to_string(i) + "\tOpción " +
             std::to_string(i);
  }
  EXPECT_EQ(logged("fzf-input"), input);
  EXPECT_TRUE(s->WaitFor("▶ Opción 7"));
  EXPECT_EQ(accept(*s), "sel=\"k7\"\n");
}

// The printed keys come out as k9 then k2, yet the value lists them in option order, k2,k9;
// multiselect adds -m to the arguments.
TEST_F(ExternalTest, FzfMultiselectChecksExactlyThePrintedKeysInOptionOrder) {
  script("bin/fzf", FakeFzf);
  auto s = start(longSelect("multiselect"), {{"FZF_OUT", "k9\\tOpción 9\\nk2\\tOpción 2\\n"}});
  s->Send("\r");  // enter opens fzf on a long list
  ASSERT_TRUE(s->WaitFor("Selección actualizada con éxito.")) << s->ScreenText();
  EXPECT_EQ(logged("fzf-args"),
            "--height=40%\n--reverse\n--delimiter=\t\n--with-nth=2\n-m\n"
            "--prompt=Seleccione opciones (Tab para marcar, Enter para confirmar): \n");
  EXPECT_TRUE(s->WaitFor("[2 seleccionados: k2, k9]"));
  EXPECT_EQ(accept(*s), "sel=\"k2,k9\"\n");
}

TEST_F(ExternalTest, FzfWithoutAChoiceChangesNothing) {
  script("bin/fzf", FakeFzf);

  // Two ways of choosing nothing: a non-zero status with a line still printed, and status 0 with
  // only blank or space-filled lines.
  struct Case {
    std::string out, status;
  } cases[] = {{"k3\\tOpción 3\\n", "130"}, {"\\n  \\n", "0"}};

  for (const auto& c : cases) {
    auto s = start(longSelect("select"), {{"FZF_OUT", c.out}, {"FZF_STATUS", c.status}});
    s->Send(F3);
    ASSERT_TRUE(s->WaitUntil([&] { return !logged("fzf-input").empty(); }));
    ASSERT_TRUE(s->WaitQuiet());
    EXPECT_EQ(s->ScreenText().find("Selección actualizada"), std::string::npos);
    EXPECT_EQ(accept(*s), "sel=\"k1\"\n");
    // The input log is removed so the next round's wait sees that round's fzf run.
    fs::remove(dir_ / "log" / "fzf-input");
  }
}

// A key that matches no option is still stored as the value.
TEST_F(ExternalTest, FzfKeyMatchingNoOptionIsStillTheValue) {
  script("bin/fzf", FakeFzf);
  auto s = start(longSelect("select"), {{"FZF_OUT", "zz\\n"}});
  s->Send(F3);
  ASSERT_TRUE(s->WaitFor("Selección actualizada con éxito."));
  EXPECT_EQ(accept(*s), "sel=\"zz\"\n");
}

TEST_F(ExternalTest, MissingFzfIsReported) {
  // PATH holds only bin, and no fzf script was written there, so fzf cannot be found.
  auto s = start(longSelect("select"), {{"PATH", (dir_ / "bin").string()}});
  s->Send(F3);
  ASSERT_TRUE(s->WaitFor("fzf no está instalado en el sistema para búsqueda avanzada."))
      << s->ScreenText();
  EXPECT_EQ(accept(*s), "sel=\"k1\"\n");
}

TEST_F(ExternalTest, RealFzfChoosesAnOptionByPartOfItsLabel) {
  if (!fs::exists("/usr/bin/fzf")) {
    GTEST_SKIP() << "fzf is not installed";
  }
  auto s = start(longSelect("select"), {});
  s->Send(F3);
  ASSERT_TRUE(s->WaitFor("Seleccione una opción:")) << s->ScreenText();
  // Typing part of the label narrows the list to one of twelve entries, which fzf reports as 1/12;
  // Enter then picks k11.
  s->Send("ción 11");
  ASSERT_TRUE(s->WaitFor("1/12")) << s->ScreenText();
  s->Send("\r");
  ASSERT_TRUE(s->WaitFor("Selección actualizada con éxito.")) << s->ScreenText();
  EXPECT_EQ(accept(*s), "sel=\"k11\"\n");
}

TEST_F(ExternalTest, RealVimEditsATextArea) {
  if (!fs::exists("/usr/bin/vim")) {
    GTEST_SKIP() << "vim is not installed";
  }
  auto s = start(TextareaForm, {{"EDITOR", "vim"}});
  s->Send(CtrlE);
  ASSERT_TRUE(s->WaitFor("dravont_")) << s->ScreenText();  // vim shows the file's name
  // gg and dG delete every line, i inserts the new text, and Esc leaves insert mode; :wq then
  // saves and quits.
  s->Send("ggdGiescrito en vim\x1b");
  s->Send(":wq\r");
  ASSERT_TRUE(s->WaitFor("Texto actualizado desde el editor externo.", std::chrono::seconds(10)))
      << s->ScreenText();
  EXPECT_TRUE(tempFiles().empty());
  EXPECT_EQ(accept(*s), "notas=\"escrito en vim\"\n");
}

}  // namespace
}  // namespace dravont::e2e
