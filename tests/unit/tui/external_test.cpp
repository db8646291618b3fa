// The external editor and fzf round trips, against a fake System: what is
// started with which arguments and input, and how the finished messages
// change the form.
#include <gtest/gtest.h>

#include <string>

#include "tui/model.h"
#include "unit/tui/form_fixture.h"

namespace dravont::tui {
namespace {

using field::TypeMultiSelect;
using field::TypeSelect;
using field::TypeText;
using field::TypeTextarea;
using testing::AsExec;
using testing::FakeSystem;
using testing::ListField;
using testing::MakeField;
using testing::Press;

// The model sets these status texts after each round trip, and the tests compare StatusMsg against
// them exactly, so any change of wording in the model has to be made here too.
constexpr const char* EditedStatus = "Texto actualizado desde el editor externo.";
constexpr const char* TempErrorStatus = "Error al crear archivo temporal para el editor.";
constexpr const char* NoFzfStatus = "fzf no está instalado en el sistema para búsqueda avanzada.";
constexpr const char* SelectedStatus = "Selección actualizada con éxito.";

// A text area form with a fake system; Press "ctrl+e" to open the editor.
struct EditorForm {
  // The same FakeSystem is handed to the model, so after each key the test can read the temp
  // requests, files and removals the model made through it.
  std::shared_ptr<FakeSystem> sys = std::make_shared<FakeSystem>();
  Model m;

  explicit EditorForm(std::string value = "hola\nmundo") {
    // FakeSystem names temp files as dir + "/" + prefix + "4242" + suffix, so with this TMPDIR
    // every temp path below is /var/tmp/dravont_4242.txt.
    sys->Env["TMPDIR"] = "/var/tmp";
    // A text field comes first so that the textarea sits at index 1, which the later checks on
    // fieldIdx and Textareas[1] depend on.
    m = NewModel({MakeField(TypeText), MakeField(TypeTextarea, std::move(value))}, "t", sys);
    // The focus has to be on the textarea, because on a single-line input "ctrl+e" moves the
    // cursor to the end instead of opening the editor.
    m.setFocus(1);
  }

  // Opens the editor and ends it with `err`, after the "editor" saved `saved`.
  void EditTo(std::optional<std::string> saved, std::optional<std::string> err = std::nullopt) {
    auto cmd = Press(m, "ctrl+e");
    const term::ExecCmd* exec = AsExec(cmd);
    ASSERT_NE(exec, nullptr);
    if (saved) {
      // This stands in for the editor's save: it writes to the command's only argument, the temp
      // path, before Done is delivered.
      sys->Files[exec->Args.at(0)] = *saved;
    } else {
      // With FailRead set, ReadFile fails for every path, as if the editor had left the file
      // unreadable.
      sys->FailRead = true;
    }
    // The outcome's second member is captured standard output, which stays empty for the editor.
    // Handling the finished message must not start another command.
    EXPECT_FALSE(m.Update(exec->Done(term::ExecOutcome{std::move(err), ""})).has_value());
  }
};

// Precedence is the field's own editor command, then EDITOR, then VISUAL, then the first installed
// of vim, mcedit and nano in that order, and vi when nothing is found. Program holds the bare
// name, not the /usr/bin path that LookPath returns.
TEST(EditorTest, ChoosesTheFirstConfiguredOrInstalledEditor) {
  struct Case {
    std::string own, editor, visual;
    std::set<std::string, std::less<>> installed;
    std::string program;
  };

  // Each row holds own, EDITOR, VISUAL, the installed programs, and the expected program.
  const Case cases[] = {
      {"micro", "emacs", "kate", {"vim"}, "micro"},
      {"", "emacs", "kate", {"vim"}, "emacs"},
      {"", "", "kate", {"vim"}, "kate"},
      {"", "", "", {"nano", "mcedit", "vim"}, "vim"},
      {"", "", "", {"nano", "mcedit"}, "mcedit"},
      {"", "", "", {"nano"}, "nano"},
      {"", "", "", {}, "vi"},
      {"", "emacs -nw", "", {}, "emacs -nw"},  // one program name, never split
  };
  for (const Case& c : cases) {
    // A fresh form for each case, so no environment or installed set carries over.
    EditorForm form;
    form.m.Fields[1]->SetEditorCmd(c.own);
    form.sys->Env["EDITOR"] = c.editor;
    form.sys->Env["VISUAL"] = c.visual;
    form.sys->Installed = c.installed;
    auto cmd = Press(form.m, "ctrl+e");
    const term::ExecCmd* exec = AsExec(cmd);
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(exec->Program, c.program);
  }
}

// The temp file is asked for in TMPDIR with the prefix "dravont_" and the suffix ".txt". The
// current value is written into it and its path is the editor's single argument.
TEST(EditorTest, WritesTheValueToANewTempFileAndRunsTheEditorOnIt) {
  EditorForm form("línea 1\nlínea 2");
  form.sys->Env["EDITOR"] = "nano";
  auto cmd = Press(form.m, "ctrl+e");
  const term::ExecCmd* exec = AsExec(cmd);
  ASSERT_NE(exec, nullptr);
  // One "ctrl+e" makes exactly one temp request.
  ASSERT_EQ(form.sys->TempRequests.size(), 1u);
  EXPECT_EQ(form.sys->TempRequests[0].Dir, "/var/tmp");
  EXPECT_EQ(form.sys->TempRequests[0].Prefix, "dravont_");
  EXPECT_EQ(form.sys->TempRequests[0].Suffix, ".txt");
  const std::string path = "/var/tmp/dravont_4242.txt";
  EXPECT_EQ(exec->Args, std::vector<std::string>{path});
  // The multi-line value is written as it is, line breaks included.
  EXPECT_EQ(form.sys->Files[path], "línea 1\nlínea 2");
  // Unlike the fzf command, the editor gets no piped input and its output is not captured.
  EXPECT_FALSE(exec->Stdin.has_value());
  EXPECT_FALSE(exec->CaptureStdout);
  // The status stays empty until the finished message arrives.
  EXPECT_EQ(form.m.StatusMsg, "");
}

TEST(EditorTest, TempDirDefaultsToTmp) {
  // nullptr stands for removing the variable. FakeSystem's Getenv returns an empty string for a
  // missing name, so both cases reach the model as an empty value.
  for (const char* tmpdir : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    EditorForm form;
    if (tmpdir == nullptr) {
      form.sys->Env.erase("TMPDIR");
    } else {
      form.sys->Env["TMPDIR"] = tmpdir;
    }
    Press(form.m, "ctrl+e");
    ASSERT_EQ(form.sys->TempRequests.size(), 1u);
    EXPECT_EQ(form.sys->TempRequests[0].Dir, "/tmp");
  }
}

// If CreateTemp fails, no command is returned, the status reports the error and the value is left
// unchanged.
TEST(EditorTest, NoTempFileMeansNoEditor) {
  EditorForm form;
  form.sys->FailCreate = true;
  EXPECT_FALSE(Press(form.m, "ctrl+e").has_value());
  EXPECT_EQ(form.m.StatusMsg, TempErrorStatus);
  EXPECT_EQ(form.m.Fields[1]->Value, "hola\nmundo");

  // A model built without a System reports the same temp-file error. The textarea is its only
  // field and so has the focus, and "f10" is the second editor key.
  Model noSystem = NewModel({MakeField(TypeTextarea)}, "t");
  EXPECT_FALSE(Press(noSystem, "f10").has_value());
  EXPECT_EQ(noSystem.StatusMsg, TempErrorStatus);
}

// A failed write to the temp file does not stop the editor from being started.
TEST(EditorTest, AFailedWriteStillRunsTheEditor) {
  EditorForm form;
  form.sys->FailWrite = true;
  EXPECT_NE(AsExec(Press(form.m, "ctrl+e")), nullptr);
}

// Done wraps the outcome in a CustomMsg whose payload carries the error text, the temp path and
// the index of the field being edited.
TEST(EditorTest, DoneBuildsTheFinishedMessage) {
  EditorForm form;
  auto cmd = Press(form.m, "ctrl+e");
  const term::Msg msg = AsExec(cmd)->Done(term::ExecOutcome{"exit status 1", ""});
  const auto* custom = std::get_if<term::CustomMsg>(&msg);
  ASSERT_NE(custom, nullptr);
  // The pointer form of any_cast gives null when the payload has a different type, and the ASSERT
  // then catches it.
  const auto* finished = std::any_cast<editorFinishedMsg>(&custom->Payload);
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->err, "exit status 1");
  EXPECT_EQ(finished->tempPath, "/var/tmp/dravont_4242.txt");
  EXPECT_EQ(finished->fieldIdx, 1);
}

// Only the trailing run of "\r\n" and "\n" is stripped: "uno\n\n\ndos\r\n\n\r\n" becomes
// "uno\n\n\ndos", and the interior blank lines are kept. Both the field and its textarea widget
// take the new text.
TEST(EditorTest, ASuccessfulEditReplacesTheTextWithoutTrailingLineBreaks) {
  EditorForm form;
  form.m.Fields[1]->Error = "viejo";
  form.EditTo("uno\n\n\ndos\r\n\n\r\n");
  const field::Field& f = *form.m.Fields[1];
  EXPECT_EQ(f.Value, "uno\n\n\ndos");
  EXPECT_EQ(form.m.Textareas[1].Value(), "uno\n\n\ndos");
  EXPECT_EQ(f.Error, "viejo");  // validated only at the next key
  EXPECT_EQ(form.m.StatusMsg, EditedStatus);
  // After a successful read the temp file is removed.
  EXPECT_EQ(form.sys->Removed, std::vector<std::string>{"/var/tmp/dravont_4242.txt"});
  // The focus stays on the edited field.
  EXPECT_EQ(form.m.FocusedIdx, 1);
}

// An editor error leaves the value, the widget and the status untouched, and the temp file is
// neither removed nor dropped from Files.
TEST(EditorTest, AFailedEditorChangesNothingAndKeepsTheFile) {
  EditorForm form;
  form.EditTo("otra cosa", "exit status 1");
  EXPECT_EQ(form.m.Fields[1]->Value, "hola\nmundo");
  EXPECT_EQ(form.m.Textareas[1].Value(), "hola\nmundo");
  EXPECT_EQ(form.m.StatusMsg, "");
  EXPECT_TRUE(form.sys->Removed.empty());
  EXPECT_EQ(form.sys->Files.count("/var/tmp/dravont_4242.txt"), 1u);
}

// An unreadable file leaves the value as it was, yet the status still reports the edit and the
// file is still removed.
TEST(EditorTest, AnUnreadableFileKeepsTheTextButIsDeleted) {
  EditorForm form;
  form.EditTo(std::nullopt);
  EXPECT_EQ(form.m.Fields[1]->Value, "hola\nmundo");
  EXPECT_EQ(form.m.StatusMsg, EditedStatus);
  EXPECT_EQ(form.sys->Removed.size(), 1u);
}

// A select or multiselect of `options` options with fzf installed.
struct FzfForm {
  std::shared_ptr<FakeSystem> sys = std::make_shared<FakeSystem>();
  Model m;

  FzfForm(field::Type type, int options) {
    // With "fzf" installed, LookPath resolves it to /usr/bin/fzf.
    sys->Installed.insert("fzf");
    // The single list field is at index 0 and takes the focus when the model is built.
    m = NewModel({ListField(type, options)}, "t", sys);
  }

  // Runs fzf as the form asks and lets it print `output`.
  void Choose(std::string output, std::optional<std::string> err = std::nullopt) {
    // "enter" opens fzf here only because every form uses 12 options; on lists of 10 or fewer it
    // does not.
    auto cmd = Press(m, "enter");
    const term::ExecCmd* exec = AsExec(cmd);
    ASSERT_NE(exec, nullptr);
    m.Update(exec->Done(term::ExecOutcome{std::move(err), std::move(output)}));
  }
};

TEST(FzfTest, MissingFzfSetsTheStatusOnly) {
  Model m = NewModel({ListField(TypeSelect, 12)}, "t", std::make_shared<FakeSystem>());
  EXPECT_FALSE(Press(m, "f3").has_value());
  EXPECT_EQ(m.StatusMsg, NoFzfStatus);
  EXPECT_EQ(m.Fields[0]->Value, "k0");

  Model noSystem = NewModel({ListField(TypeMultiSelect, 12)}, "t");
  EXPECT_FALSE(Press(noSystem, "ctrl+f").has_value());
  EXPECT_EQ(noSystem.StatusMsg, NoFzfStatus);
}

// Both kinds share the display arguments. A multiselect adds "-m" before its own prompt. The input
// has one "key<TAB>label" line per option, joined by "\n" with no trailing newline, and
// --delimiter with --with-nth=2 makes fzf show only the labels.
TEST(FzfTest, RunsFzfWithItsArgumentsAndOneLinePerOption) {
  const std::vector<std::string> common = {"--height=40%", "--reverse", "--delimiter=\t",
                                           "--with-nth=2"};
  std::vector<std::string> single = common;
  single.push_back("--prompt=Seleccione una opción: ");
  std::vector<std::string> multi = common;
  multi.push_back("-m");
  multi.push_back("--prompt=Seleccione opciones (Tab para marcar, Enter para confirmar): ");
  const std::pair<field::Type, std::vector<std::string>> cases[] = {{TypeSelect, single},
                                                                    {TypeMultiSelect, multi}};
  for (const auto& [type, args] : cases) {
    FzfForm form(type, 12);
    // A key with a space and a label with a comma check that options go into the input verbatim,
    // without quoting.
    form.m.Fields[0]->Options[3] = {"a b", "Con espacio, y coma"};
    auto cmd = Press(form.m, "enter");
    const term::ExecCmd* exec = AsExec(cmd);
    ASSERT_NE(exec, nullptr);
    // Unlike the editor, fzf is run by the full path that LookPath returned.
    EXPECT_EQ(exec->Program, "/usr/bin/fzf");
    EXPECT_EQ(exec->Args, args);
    EXPECT_TRUE(exec->CaptureStdout);
    std::string input;
    // The expected input is rebuilt here from ListField's "k<i>"/"Opción <i>" pattern, with option
    // 3 replaced.
    for (int i = 0; i < 12; ++i) {
      input += i == 3 ? std::string("a b\tCon espacio, y coma")
                      : "k" + std::to_string(i) + "\tOpción " + std::to_string(i);
      input += i < 11 ? "\n" : "";
    }
    EXPECT_EQ(exec->Stdin, input);
  }
}

// Each output line gives the text before its first tab as a key, or the whole line when it has no
// tab. Blank lines, whitespace-only lines and lines with an empty key give nothing, and keys keep
// fzf's order. With an error, no keys are kept and the error is passed through.
TEST(FzfTest, DoneReadsTheKeysFromTheOutput) {
  struct Case {
    std::optional<std::string> err;
    std::string output;
    std::vector<std::string> keys;
  };

  const Case cases[] = {
      {std::nullopt, "k6\tOpción 6\n", {"k6"}},
      {std::nullopt, "k2\tOpción 2\nk0\tOpción 0", {"k2", "k0"}},
      {std::nullopt, " \n\n\t\n", {}},
      {std::nullopt, "", {}},
      {std::nullopt, "sin tab\n\tsin clave\nk1\tA\tB\n", {"sin tab", "k1"}},
      {"exit status 130", "k1\tOpción 1\n", {}},
  };
  for (const Case& c : cases) {
    FzfForm form(TypeSelect, 12);
    auto cmd = Press(form.m, "enter");
    const term::Msg msg = AsExec(cmd)->Done(term::ExecOutcome{c.err, c.output});
    // std::get throws if Done returned anything other than a CustomMsg.
    const auto* finished = std::any_cast<fzfFinishedMsg>(&std::get<term::CustomMsg>(msg).Payload);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->fieldIdx, 0);
    EXPECT_EQ(finished->selected, c.keys) << c.output;
    EXPECT_EQ(finished->err, c.err);
  }
}

// A select takes the first key of several. It moves SelectIdx to that option (k6 is index 6),
// revalidates, so the required check passes, and keeps the focus.
TEST(FzfTest, SelectTakesTheFirstChosenKey) {
  FzfForm form(TypeSelect, 12);
  form.m.Fields[0]->Required = true;
  form.Choose("k6\tOpción 6\nk9\tOpción 9\n");
  EXPECT_EQ(form.m.Fields[0]->Value, "k6");
  EXPECT_EQ(form.m.Fields[0]->SelectIdx, 6);
  EXPECT_EQ(form.m.Fields[0]->Error, "");
  EXPECT_EQ(form.m.StatusMsg, SelectedStatus);
  EXPECT_EQ(form.m.FocusedIdx, 0);
}

// A key with no matching option still becomes the value, while SelectIdx stays where it was.
TEST(FzfTest, SelectWithAnUnknownKeyTakesItButKeepsTheIndex) {
  FzfForm form(TypeSelect, 12);
  form.m.Fields[0]->SelectIdx = 4;
  form.Choose("otra\tOtra\n");
  EXPECT_EQ(form.m.Fields[0]->Value, "otra");
  EXPECT_EQ(form.m.Fields[0]->SelectIdx, 4);
}

// The earlier checks (0 and 5) are cleared, and every option whose key was chosen is checked. Both
// option 2 and option 8 match "k2", and "nada" matches none. The answer follows option order 2, 7,
// 8, so it is k2,k7,k2 and Value joins it with commas.
TEST(FzfTest, MultiselectChecksExactlyTheChosenOptionsInOptionOrder) {
  FzfForm form(TypeMultiSelect, 12);
  field::Field& f = *form.m.Fields[0];
  f.Options[8].Key = "k2";  // shares its key with option 2
  f.EditMultiState()[0] = true;
  f.EditMultiState()[5] = true;
  form.Choose("k7\tOpción 7\nk2\tOpción 2\nnada\tNada\n");
  EXPECT_EQ(f.MultiValue, (std::vector<std::string>{"k2", "k7", "k2"}));
  EXPECT_EQ(f.Value, "k2,k7,k2");
  EXPECT_FALSE(f.EditMultiState()[0]);
  EXPECT_FALSE(f.EditMultiState()[5]);
  EXPECT_TRUE(f.EditMultiState()[8]);
  EXPECT_EQ(form.m.StatusMsg, SelectedStatus);
}

// An fzf error, or output with only blank lines, leaves the value, the old error and the empty
// status as they were.
TEST(FzfTest, NoChoiceOrAnErrorChangesNothing) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"exit status 130", "k3\tOpción 3\n"}, {std::nullopt, "\n  \n"}};
  for (const auto& [err, output] : cases) {
    FzfForm form(TypeMultiSelect, 12);
    form.m.Fields[0]->Value = "por defecto";
    form.m.Fields[0]->Error = "viejo";
    form.Choose(output, err);
    EXPECT_EQ(form.m.Fields[0]->Value, "por defecto");
    EXPECT_EQ(form.m.Fields[0]->Error, "viejo");
    EXPECT_EQ(form.m.StatusMsg, "");
  }
}

// A text field's value is left alone, but the message still validates the field, which gives the
// required error, and sets the success status.
TEST(FzfTest, AFinishedMessageForAnotherFieldTypeOnlyValidates) {
  Model m = NewModel({testing::RequiredField(TypeText)}, "t");
  m.Update(term::CustomMsg{fzfFinishedMsg{0, {"k1"}, std::nullopt}});
  EXPECT_EQ(m.Fields[0]->Value, "");
  EXPECT_EQ(m.Fields[0]->Error, "Este campo es obligatorio");
  EXPECT_EQ(m.StatusMsg, SelectedStatus);
}

// Index 5 is past the single field and -1 is negative; neither message changes the form.
TEST(FzfTest, MessagesForFieldsThatDoNotExistAreIgnored) {
  Model m = NewModel({ListField(TypeSelect, 12)}, "t");
  m.Update(term::CustomMsg{fzfFinishedMsg{5, {"k1"}, std::nullopt}});
  m.Update(term::CustomMsg{editorFinishedMsg{std::nullopt, "/tmp/x", -1}});
  EXPECT_EQ(m.Fields[0]->Value, "k0");
}

// Entries are read in option order, so index 1 comes before 3. Entries set to false are skipped,
// and indices outside the 4 options (9 and -1) are ignored. Clearing the state empties both
// MultiValue and Value.
TEST(SyncMultiSelectTest, RebuildsTheAnswerInOptionOrder) {
  auto f = ListField(TypeMultiSelect, 4);
  f->EditMultiState() = {{3, true}, {1, true}, {2, false}, {9, true}, {-1, true}};
  syncMultiSelectValues(*f);
  EXPECT_EQ(f->MultiValue, (std::vector<std::string>{"k1", "k3"}));
  EXPECT_EQ(f->Value, "k1,k3");
  f->EditMultiState().clear();
  syncMultiSelectValues(*f);
  EXPECT_TRUE(f->MultiValue.empty());
  EXPECT_EQ(f->Value, "");
}

}  // namespace
}  // namespace dravont::tui
