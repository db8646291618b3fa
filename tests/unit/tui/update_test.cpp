// Key handling by stage and field type, submit and cancel, and the other
// messages Update receives.
#include <gtest/gtest.h>

#include <string>

#include "tui/model.h"
#include "unit/tui/form_fixture.h"

namespace dravont::tui {
namespace {

using field::TypeLabel;
using field::TypeMultiSelect;
using field::TypeNumber;
using field::TypeSelect;
using field::TypeText;
using field::TypeTextarea;
using field::TypeToggle;
using testing::AsExec;
using testing::FakeSystem;
using testing::IsQuit;
using testing::ListField;
using testing::MakeField;
using testing::Press;
using testing::RequiredField;

// The status set when F2 finds invalid fields.
constexpr const char* RefusedStatus = "❌ Existen errores en la validación. Por favor revíselos.";

TEST(UpdateTest, InitAsksForNothing) {
  Model m = NewModel({MakeField(TypeText)}, "t");
  EXPECT_FALSE(m.Init().has_value());
}

// F2 submits from any focus when every field is valid, returning the quit command. On the accept
// button, enter or space does the same.
TEST(UpdateTest, F2WithEveryFieldValidSubmits) {
  Model viaKey = NewModel({MakeField(TypeText, "x")}, "t");
  EXPECT_TRUE(IsQuit(Press(viaKey, "f2")));
  EXPECT_TRUE(viaKey.Submitted);
  EXPECT_FALSE(viaKey.Canceled);
  for (const char* key : {"enter", " "}) {
    Model m = NewModel({MakeField(TypeText, "x")}, "t");
    m.setFocus(m.acceptBtnIndex());
    EXPECT_TRUE(IsQuit(Press(m, key))) << key;
    EXPECT_TRUE(m.Submitted) << key;
  }
}

// A refused F2 returns no command and moves the focus to the first invalid field. Fixing both
// fields ("a" in 1, "b" in 2) clears their errors but not the status, which stays until the next
// F2, and that F2 quits.
TEST(UpdateTest, RefusedAcceptanceKeepsFormOpenAndStatusOutlivesTheFix) {
  Model m = NewModel({MakeField(TypeText), RequiredField(TypeText), RequiredField(TypeText)}, "t");
  EXPECT_FALSE(Press(m, "f2").has_value());
  EXPECT_FALSE(m.Submitted);
  EXPECT_EQ(m.StatusMsg, RefusedStatus);
  EXPECT_EQ(m.FocusedIdx, 1);
  Press(m, "a");
  Press(m, "tab");
  Press(m, "b");
  EXPECT_EQ(m.Fields[2]->Error, "");
  EXPECT_EQ(m.StatusMsg, RefusedStatus);
  EXPECT_TRUE(IsQuit(Press(m, "f2")));
}

// Esc and ctrl+c quit from anywhere, and enter or space quit on the cancel button. In every case
// the form is marked canceled and the required field is not validated.
TEST(UpdateTest, CancelKeysQuitWithoutValidating) {
  for (const char* key : {"esc", "ctrl+c", "enter", " "}) {
    Model m = NewModel({RequiredField(TypeText)}, "t");
    if (std::string(key) == "enter" || std::string(key) == " ") {
      m.setFocus(m.cancelBtnIndex());
    }
    EXPECT_TRUE(IsQuit(Press(m, key))) << key;
    EXPECT_TRUE(m.Canceled) << key;
    EXPECT_FALSE(m.Submitted) << key;
    EXPECT_EQ(m.Fields[0]->Error, "") << key;
  }
}

TEST(UpdateTest, ButtonKeys) {
  struct Case {
    const char* key;
    std::int64_t from;  // 0 = the field, 2 = accept, 3 = cancel
    std::int64_t to;
  };

  const Case cases[] = {
      {"left", 2, 3}, {"right", 2, 3}, {"left", 3, 2}, {"right", 3, 2}, {"up", 2, 0},
      {"up", 3, 2},   {"down", 2, 3},  {"down", 3, 0}, {"x", 2, 2},     {"tab", 3, 0},
  };
  for (const Case& c : cases) {
    // The text field is 0 and the label 1, so accept is 2 and cancel 3. Up from accept skips the
    // label to 0, down from cancel wraps to 0, and unrelated keys such as "x" leave the focus
    // where it is.
    Model m = NewModel({MakeField(TypeText), MakeField(TypeLabel)}, "t");
    m.setFocus(c.from);
    EXPECT_FALSE(Press(m, c.key).has_value()) << c.key;
    EXPECT_EQ(m.FocusedIdx, c.to) << c.key << " from " << c.from;
  }
}

TEST(UpdateTest, TextFieldKeysMoveFocusOrReachTheInput) {
  // Tab lands on the number field with the cursor after "abc", position 3.
  Model m = NewModel({MakeField(TypeText), MakeField(TypeNumber, "abc"), MakeField(TypeText)}, "t");
  Press(m, "tab");
  ASSERT_EQ(m.Inputs[1].Position(), 3u);
  Press(m, "left");
  EXPECT_EQ(m.Inputs[1].Position(), 2u);
  Press(m, "right");
  EXPECT_EQ(m.Inputs[1].Position(), 3u);
  Press(m, "home");
  EXPECT_EQ(m.Inputs[1].Position(), 0u);
  // On a single-line input "ctrl+e" is the end of the text, not the editor.
  EXPECT_FALSE(Press(m, "ctrl+e").has_value());
  EXPECT_EQ(m.Inputs[1].Position(), 3u);
  // "f10" only opens the editor from a textarea, and on an input it does nothing.
  EXPECT_FALSE(Press(m, "f10").has_value());
  EXPECT_EQ(m.Fields[1]->Value, "abc");
  Press(m, "up");
  EXPECT_EQ(m.FocusedIdx, 0);
  Press(m, "down");
  EXPECT_EQ(m.FocusedIdx, 1);
  // Enter moves on to the next field and does not change the value.
  Press(m, "enter");
  EXPECT_EQ(m.FocusedIdx, 2);
  EXPECT_EQ(m.Fields[1]->Value, "abc");
}

TEST(UpdateTest, EveryKeyReachingAnInputValidates) {
  Model m = NewModel({RequiredField(TypeText)}, "t");
  // Even a key that changes nothing, such as "left", revalidates the field, so the required error
  // appears at once.
  Press(m, "left");
  EXPECT_EQ(m.Fields[0]->Error, "Este campo es obligatorio");
  Press(m, "h");
  Press(m, "i");
  EXPECT_EQ(m.Fields[0]->Value, "hi");
  EXPECT_EQ(m.Fields[0]->Error, "");
}

// A paste goes into the input as text, so the "f2" inside it does not submit. "ctrl+v" inserts
// nothing.
TEST(UpdateTest, PasteInsertsTextAndCtrlVInsertsNothing) {
  Model m = NewModel({MakeField(TypeText, "ab")}, "t");
  m.Update(term::PasteKey("f2 xyz"));
  EXPECT_EQ(m.Fields[0]->Value, "abf2 xyz");
  EXPECT_FALSE(m.Submitted);
  Press(m, "ctrl+v");
  EXPECT_EQ(m.Fields[0]->Value, "abf2 xyz");
}

TEST(UpdateTest, TextareaTakesEnterAndArrowsAndKeepsTheFocus) {
  Model m = NewModel({MakeField(TypeTextarea, "uno")}, "t");
  // In a textarea, enter inserts a line break instead of moving the focus, and up and down move
  // between lines.
  EXPECT_FALSE(Press(m, "enter").has_value());
  Press(m, "d");
  EXPECT_EQ(m.Fields[0]->Value, "uno\nd");
  EXPECT_EQ(m.Textareas[0].Line(), 1u);
  Press(m, "up");
  EXPECT_EQ(m.Textareas[0].Line(), 0u);
  Press(m, "down");
  EXPECT_EQ(m.Textareas[0].Line(), 1u);
  EXPECT_EQ(m.FocusedIdx, 0);
}

// Either key opens the editor from a textarea. The value stays as it is until the finished message
// comes back.
TEST(UpdateTest, EditorKeysOnATextareaOpenTheEditor) {
  for (const char* key : {"ctrl+e", "f10"}) {
    auto sys = std::make_shared<FakeSystem>();
    Model m = NewModel({MakeField(TypeTextarea, "uno")}, "t", sys);
    EXPECT_NE(AsExec(Press(m, key)), nullptr) << key;
    EXPECT_EQ(m.Fields[0]->Value, "uno") << key;
  }
}

// What "enter", "f3" and "ctrl+f" do on lists of 10 and 11 options.
TEST(UpdateTest, LongListsOpenTheSelectorShortOnesDoNot) {
  struct Case {
    field::Type type;
    int options;
    const char* key;
    bool opens;
    std::int64_t focusAfter;
  };

  // The selector opens only past 10 options. At 10, enter on a select moves the focus to the next
  // field (1), while on a multiselect it toggles the option and keeps the focus. f3 and ctrl+f do
  // nothing there.
  const Case cases[] = {
      {TypeSelect, 10, "enter", false, 1},      {TypeSelect, 10, "f3", false, 0},
      {TypeSelect, 10, "ctrl+f", false, 0},     {TypeSelect, 11, "enter", true, 0},
      {TypeSelect, 11, "f3", true, 0},          {TypeSelect, 11, "ctrl+f", true, 0},
      {TypeMultiSelect, 10, "enter", false, 0}, {TypeMultiSelect, 10, "f3", false, 0},
      {TypeMultiSelect, 11, "enter", true, 0},  {TypeMultiSelect, 11, "ctrl+f", true, 0},
  };
  for (const Case& c : cases) {
    auto sys = std::make_shared<FakeSystem>();
    sys->Installed.insert("fzf");
    Model m = NewModel({ListField(c.type, c.options), MakeField(TypeText)}, "t", sys);
    const bool opened = AsExec(Press(m, c.key)) != nullptr;
    EXPECT_EQ(opened, c.opens) << c.options << " " << c.key;
    EXPECT_EQ(m.FocusedIdx, c.focusAfter) << c.options << " " << c.key;
  }
}

TEST(UpdateTest, SelectArrowsChangeTheChoiceWithinBounds) {
  // The three options are k0 to k2, and a select starts on k0.
  Model m = NewModel({ListField(TypeSelect, 3)}, "t");
  field::Field& f = *m.Fields[0];
  f.Error = "previo";
  Press(m, "left");  // already on the first option: nothing, not even validation
  EXPECT_EQ(f.SelectIdx, 0);
  EXPECT_EQ(f.Error, "previo");
  Press(m, "right");
  EXPECT_EQ(f.SelectIdx, 1);
  EXPECT_EQ(f.Value, "k1");
  EXPECT_EQ(f.Error, "");
  Press(m, "right");
  // A second "right" on the last option is clamped at index 2.
  Press(m, "right");
  EXPECT_EQ(f.SelectIdx, 2);
  EXPECT_EQ(f.Value, "k2");
  Press(m, "left");
  EXPECT_EQ(f.Value, "k1");
  // Space does not change a select's choice.
  Press(m, " ");
  EXPECT_EQ(f.Value, "k1");
}

// The arrows move SelectIdx without checking anything. "x", enter and space each toggle the option
// under the cursor. Traced: "x" at 2 checks k2 and enter at 0 checks k0, giving "k0,k2" in option
// order. Space at 0 and then at 2 unchecks both, which triggers the multiselect's own required
// message. Only "down" leaves the field.
TEST(UpdateTest, MultiselectChecksUnderTheCursorAndKeepsTheFocus) {
  auto f = ListField(TypeMultiSelect, 4);
  f->Required = true;
  Model m = NewModel({f, MakeField(TypeText)}, "t");
  Press(m, "right");
  Press(m, "right");
  EXPECT_EQ(f->SelectIdx, 2);
  EXPECT_EQ(f->Value, "");  // moving the cursor changes no value
  Press(m, "x");
  Press(m, "left");
  Press(m, "left");
  Press(m, "left");
  EXPECT_EQ(f->SelectIdx, 0);
  Press(m, "enter");
  EXPECT_EQ(f->MultiValue, (std::vector<std::string>{"k0", "k2"}));
  EXPECT_EQ(f->Value, "k0,k2");
  Press(m, " ");
  Press(m, "right");
  Press(m, "right");
  Press(m, " ");
  EXPECT_EQ(f->Value, "");
  EXPECT_EQ(f->Error, "Este campo es obligatorio (seleccione al menos una opción)");
  EXPECT_EQ(m.FocusedIdx, 0);
  Press(m, "down");
  EXPECT_EQ(m.FocusedIdx, 1);
}

TEST(UpdateTest, MultiselectWithoutOptionsIgnoresChecking) {
  // With no options, space has nothing to toggle and adds no entry to the state.
  Model m = NewModel({ListField(TypeMultiSelect, 0)}, "t");
  Press(m, " ");
  EXPECT_TRUE(m.Fields[0]->MultiState().empty());
  EXPECT_EQ(m.Fields[0]->Value, "");
}

TEST(UpdateTest, ToggleFlipsOnSpaceLeftAndRight) {
  // The toggle starts off, and left, right and space each flip it, with Value written as "true" or
  // "false". Traced: left gives true, left false, right true, space false.
  Model m = NewModel({MakeField(TypeToggle), MakeField(TypeText)}, "t");
  field::Field& f = *m.Fields[0];
  Press(m, "left");
  EXPECT_TRUE(f.ToggleState);
  EXPECT_EQ(f.Value, "true");
  Press(m, "left");
  EXPECT_FALSE(f.ToggleState);
  EXPECT_EQ(f.Value, "false");
  Press(m, "right");
  Press(m, " ");
  EXPECT_FALSE(f.ToggleState);
  Press(m, "enter");
  EXPECT_EQ(m.FocusedIdx, 1);
}

TEST(UpdateTest, WindowSizeIsStoredAndMovesTheWindow) {
  // With ten text fields and the focus on accept, the default 24-row terminal scrolls to 8. At 64
  // rows everything fits and the scroll returns to 0.
  Model m = NewModel(testing::Repeat(TypeText, 10), "t");
  m.setFocus(m.acceptBtnIndex());
  EXPECT_EQ(m.ScrollTop, 8);
  EXPECT_FALSE(m.Update(term::WindowSizeMsg{120, 64}).has_value());
  EXPECT_EQ(m.TermWidth, 120);
  EXPECT_EQ(m.TermHeight, 64);
  EXPECT_EQ(m.ScrollTop, 0);
}

TEST(UpdateTest, UnknownMessagesChangeNothing) {
  Model m = NewModel({MakeField(TypeText, "a")}, "t");
  // A CustomMsg with an unknown payload or with no payload is ignored, and so is the unbound key
  // "f5".
  EXPECT_FALSE(m.Update(term::CustomMsg{42}).has_value());
  EXPECT_FALSE(m.Update(term::CustomMsg{}).has_value());
  EXPECT_FALSE(Press(m, "f5").has_value());
  EXPECT_EQ(m.Fields[0]->Value, "a");
  EXPECT_EQ(m.FocusedIdx, 0);
}

}  // namespace
}  // namespace dravont::tui
