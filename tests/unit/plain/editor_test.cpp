// ":e" in a text area: the form's editor choice, temporary file and messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "unit/plain/plain_fixture.h"

namespace dravont::plain::testing {
namespace {

using ::testing::HasSubstr;
using tui::testing::FakeSystem;

// The temporary file path the FakeSystem hands out; tests compare the editor's arguments and the
// removed files against it.
constexpr const char* TempPath = "/tmp/dravont_4242.txt";

class EditorTest : public ::testing::Test {
 protected:
  // Each test gets a fresh FakeSystem whose Env, Installed, Files, Removed and FailCreate are set
  // before and checked after the conversation.
  std::shared_ptr<FakeSystem> sys_ = std::make_shared<FakeSystem>();

  // Converses with an editor that finds `before` in its file and leaves `after`.
  Conversed edit(const std::string& definition, std::vector<ReadResult> script, std::string after,
                 std::optional<std::string> err = std::nullopt) {
    Conversed run;
    run.Lines = ScriptedLines(std::move(script));
    // Stands in for running the editor: saves what the file held as before_, writes `after` into
    // the same file, and reports `err`, where nullopt means success.
    run.Lines.OnRun = [this, after, err](const term::ExecCmd& cmd) {
      before_ = sys_->Files[cmd.Args.at(0)];
      sys_->Files[cmd.Args.at(0)] = after;
      return term::ExecOutcome{err, ""};
    };
    field::FieldList fields = Parse(definition);
    run.Result = plain::Converse(fields, "", run.Lines, sys_);
    // Exports are formatted from the fields Converse changed, so they show the edited value.
    run.Exports = exporter::FormatBashExports(fields);
    run.Out = run.Lines.Out;
    return run;
  }

  std::string before_;
};

TEST_F(EditorTest, EditedTextLosesItsTrailingLineBreaks) {
  sys_->Env["EDITOR"] = "mi-editor";
  sys_->Env["VISUAL"] = "otro";
  // EDITOR wins over VISUAL, and the file starts with the value's real line breaks.
  Conversed run = edit("x|X|textarea||uno\\ndos\n", {Answer(":e"), Answer("s")}, "a\n\nb\r\n\n");
  ASSERT_TRUE(run.Result);
  ASSERT_EQ(run.Lines.Ran.size(), 1u);
  EXPECT_EQ(run.Lines.Ran[0].Program, "mi-editor");
  EXPECT_EQ(run.Lines.Ran[0].Args, std::vector<std::string>{TempPath});
  EXPECT_EQ(before_, "uno\ndos");
  // "a\n\nb\r\n\n" loses its trailing CR and line feeds but keeps the blank line inside.
  EXPECT_EQ(run.Exports, "x=\"a\n\nb\"\n");
  EXPECT_THAT(run.Out, HasSubstr(":e\nTexto actualizado desde el editor externo.\n"));
  // After a successful edit the temporary file is removed.
  EXPECT_EQ(sys_->Removed, std::vector<std::string>{TempPath});
}

TEST_F(EditorTest, FieldEditorComesFirstThenTheCommonOnes) {
  sys_->Env["VISUAL"] = "visual";
  // A field's --editor comes before the environment.
  Conversed own = edit("x|X|textarea|--editor nano|\n", {Answer(":e"), Answer("s")}, "t");
  EXPECT_EQ(own.Lines.Ran.at(0).Program, "nano");
  sys_->Env.clear();
  sys_->Installed = {"mcedit", "nano"};
  // With no environment, the first of the common editors found installed is used, here mcedit
  // ahead of nano; with none installed, vi.
  Conversed found = edit("x|X|textarea||\n", {Answer(":e"), Answer("s")}, "t");
  EXPECT_EQ(found.Lines.Ran.at(0).Program, "mcedit");
  sys_->Installed.clear();
  Conversed fallback = edit("x|X|textarea||\n", {Answer(":e"), Answer("s")}, "t");
  EXPECT_EQ(fallback.Lines.Ran.at(0).Program, "vi");
}

// A failed edit changes nothing, keeps the file and asks the question again.
TEST_F(EditorTest, FailedEditLeavesTextAndFile) {
  Conversed run = edit("x|X|textarea||viejo\n", {Answer(":e"), Answer(""), Answer("s")}, "nuevo",
                       "el editor terminó con estado 1");
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(run.Exports, "x=\"viejo\"\n");
  EXPECT_TRUE(sys_->Removed.empty());
  EXPECT_EQ(sys_->Files.count(TempPath), 1u);
  EXPECT_THAT(run.Out, ::testing::Not(HasSubstr("Texto actualizado")));
  // After the failure the field is asked again from its header, and the empty answer keeps
  // "viejo".
  EXPECT_THAT(run.Out, HasSubstr(":e\n\nCampo 1 de 1: X (x)\nValor actual: viejo\n"));
}

TEST_F(EditorTest, NoTemporaryFileNoEditor) {
  // When the temporary file cannot be created, no editor runs and the field goes on reading typed
  // lines.
  sys_->FailCreate = true;
  Conversed run =
      edit("x|X|textarea||viejo\n", {Answer(":e"), Answer("nuevo"), Answer("."), Answer("s")}, "");
  ASSERT_TRUE(run.Result);
  EXPECT_TRUE(run.Lines.Ran.empty());
  EXPECT_THAT(run.Out, HasSubstr(":e\nError al crear archivo temporal para el editor.\n"));
  EXPECT_EQ(run.Exports, "x=\"nuevo\"\n");
}

// The edited text is validated at once; an invalid one is offered for another edit.
TEST_F(EditorTest, InvalidEditIsAskedAgain) {
  // The editor leaves "largo", five characters against --maximo 2, so the error follows at once
  // and the typed "ok" is used instead.
  Conversed run = edit("x|X|textarea|--maximo 2|\n",
                       {Answer(":e"), Answer("ok"), Answer("."), Answer("s")}, "largo");
  ASSERT_TRUE(run.Result);
  EXPECT_THAT(run.Out, HasSubstr("Texto actualizado desde el editor externo.\n"
                                 "Error: Máximo 2 caracteres (actual: 5)\n"));
  EXPECT_EQ(run.Exports, "x=\"ok\"\n");
}

}  // namespace
}  // namespace dravont::plain::testing
