// NewModel's widget settings and the focus ring over fields and buttons.
#include "tui/model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "unit/tui/form_fixture.h"

namespace dravont::tui {
namespace {

using field::TypeDate;
using field::TypeLabel;
using field::TypeNumber;
using field::TypePassword;
using field::TypeText;
using field::TypeTextarea;
using testing::FocusedFlags;
using testing::MakeField;
using testing::Press;
using testing::RequiredField;

// An empty title is replaced by "Formulario", and any other title is kept.
TEST(NewModelTest, TitleDefaultsWhenEmpty) {
  EXPECT_EQ(NewModel({MakeField(TypeText)}, "").Title, "Formulario");
  EXPECT_EQ(NewModel({MakeField(TypeText)}, "Alta de usuario").Title, "Alta de usuario");
}

// Inputs and Textareas hold one widget per field, labels included, so a field's index is also the
// index of its widgets.
TEST(NewModelTest, StartsWithDefaultSizeAndOneWidgetOfEachKindPerField) {
  Model m = NewModel({MakeField(TypeLabel), MakeField(TypeText), MakeField(TypeTextarea)}, "t");
  EXPECT_EQ(m.TermWidth, 80);
  EXPECT_EQ(m.TermHeight, 24);
  EXPECT_EQ(m.Inputs.size(), 3u);
  EXPECT_EQ(m.Textareas.size(), 3u);
  EXPECT_FALSE(m.Submitted);
  EXPECT_FALSE(m.Canceled);
  EXPECT_EQ(m.StatusMsg, "");
}

// Both labels are skipped, and the first input field (index 2) gets the index, the Focused flag
// and the widget focus together.
TEST(NewModelTest, LeadingLabelsAreSkippedAndTheFirstInputGetsWidgetFocus) {
  Model m = NewModel({MakeField(TypeLabel), MakeField(TypeLabel), MakeField(TypeText)}, "t");
  EXPECT_EQ(m.FocusedIdx, 2);
  EXPECT_EQ(FocusedFlags(m), std::vector<std::int64_t>{2});
  EXPECT_TRUE(m.Inputs[2].Focused());
}

// With no fields, the accept button is the first stop of the focus ring, and the two buttons are
// all that can take the focus.
TEST(NewModelTest, EmptyFormFocusesAcceptButton) {
  Model m = NewModel({}, "t");
  EXPECT_EQ(m.FocusedIdx, m.acceptBtnIndex());
  EXPECT_EQ(m.ScrollTop, 0);
  EXPECT_EQ(m.totalFocusable(), 2);
}

// Only the literal escapes backslash-n and backslash-r-backslash-n become real line breaks.
// R"(a\r\n\nb)" gives "a\n\nb", and backslash-t stays as typed.
TEST(NewModelTest, TextareaLineEscapesBecomeRealLineBreaks) {
  struct Case {
    std::string definition;
    std::string value;
  };

  const Case cases[] = {
      {R"(uno\ndos)", "uno\ndos"},
      {R"(uno\r\ndos)", "uno\ndos"},
      {R"(a\r\n\nb)", "a\n\nb"},
      {R"(tab\tqueda)", R"(tab\tqueda)"},
  };
  for (const Case& c : cases) {
    Model m = NewModel({MakeField(TypeTextarea, c.definition)}, "t");
    EXPECT_EQ(m.Fields[0]->Value, c.value) << c.definition;
    EXPECT_EQ(m.Textareas[0].Value(), c.value) << c.definition;
  }
}

// In a text field the same escape stays as two literal characters, in the field and in its input.
TEST(NewModelTest, OtherTypesKeepEscapesUntouched) {
  Model m = NewModel({MakeField(TypeText, R"(a\nb)")}, "t");
  EXPECT_EQ(m.Fields[0]->Value, R"(a\nb)");
  EXPECT_EQ(m.Inputs[0].Value(), R"(a\nb)");
}

// The input widget keeps only 256 characters, while the field keeps all 300 until a key reaches
// the input. The field then takes the widget's value, here 256 characters.
TEST(NewModelTest, InputCutsLongStartingTextButFieldKeepsItUntilAKey) {
  const std::string longText(300, 'a');
  Model m = NewModel({MakeField(TypeText, longText)}, "t");
  EXPECT_EQ(m.Inputs[0].Value(), std::string(256, 'a'));
  EXPECT_EQ(m.Fields[0]->Value, longText);
  Press(m, "left");
  EXPECT_EQ(m.Fields[0]->Value, std::string(256, 'a'));
}

// An input is configured when its field first takes the focus; before that
// the form draws a stand-in that must look exactly the same.
TEST(NewModelTest, InputsShowTheirTypeSettingsBeforeAndAfterTheFocus) {
  // Field 0 is a plain text field and takes the focus at start. Fields 1 to 4 are the ones
  // compared before and after their first focus.
  Model m = NewModel({MakeField(TypeText), MakeField(TypePassword, "abc"), MakeField(TypeDate),
                      MakeField(TypeNumber), MakeField(TypeText, std::string(300, 'x'))},
                     "t");
  std::array<std::string, 4> before;
  for (std::size_t i = 1; i < m.Fields.size(); ++i) {
    widgets::TextInput scratch;
    // Before its field has had the focus, inputFor configures the scratch input and returns it.
    // After the focus, it returns the model's own input, as checked below.
    before[i - 1] = m.inputFor(i, scratch).View();
  }
  // A password shows mask dots and never the plain text.
  EXPECT_NE(before[0].find("•••"), std::string::npos) << before[0];
  EXPECT_EQ(before[0].find("abc"), std::string::npos) << before[0];
  EXPECT_NE(before[1].find("AAAA-MM-DD"), std::string::npos);
  EXPECT_NE(before[2].find("Ingrese número"), std::string::npos);

  // Focusing each field configures its input. Moving the focus back to 0 leaves them all
  // unfocused, so their views are drawn the same way as the scratch ones.
  for (std::size_t i = 1; i < m.Fields.size(); ++i) {
    m.setFocus(static_cast<std::int64_t>(i));
  }
  m.setFocus(0);
  for (std::size_t i = 1; i < m.Fields.size(); ++i) {
    widgets::TextInput scratch;
    EXPECT_EQ(&m.inputFor(i, scratch), &m.Inputs[i]);
    EXPECT_EQ(m.Inputs[i].View(), before[i - 1]) << i;
  }
  EXPECT_EQ(m.Fields[4]->Value, std::string(300, 'x'));  // until a key reaches the input
}

// With only labels, the ring is the accept button (2) and the cancel button (3). Both tab and
// shift+tab alternate between them, and no field flag is ever set.
TEST(FocusRingTest, OnlyLabelsAlternateBetweenTheButtons) {
  Model m = NewModel({MakeField(TypeLabel), MakeField(TypeLabel)}, "t");
  EXPECT_EQ(m.FocusedIdx, 2);
  Press(m, "tab");
  EXPECT_EQ(m.FocusedIdx, 3);
  Press(m, "tab");
  EXPECT_EQ(m.FocusedIdx, 2);
  Press(m, "shift+tab");
  EXPECT_EQ(m.FocusedIdx, 3);
  EXPECT_TRUE(FocusedFlags(m).empty());
}

// Labels at both ends and in the middle; the order visits 1, 3, accept (5),
// cancel (6) and wraps to 1 in both directions.
TEST(FocusRingTest, LabelsAreSkippedInBothDirections) {
  Model m = NewModel({MakeField(TypeLabel), MakeField(TypeText), MakeField(TypeLabel),
                      MakeField(TypeText), MakeField(TypeLabel)},
                     "t");
  // The start is field 1, the first non-label.
  const std::vector<std::int64_t> forward = {3, 5, 6, 1, 3};
  for (std::int64_t expected : forward) {
    Press(m, "tab");
    EXPECT_EQ(m.FocusedIdx, expected);
  }
  const std::vector<std::int64_t> backward = {1, 6, 5, 3, 1};
  for (std::int64_t expected : backward) {
    Press(m, "shift+tab");
    EXPECT_EQ(m.FocusedIdx, expected);
  }
}

// Tab moves the Focused flag and the widget focus to the textarea, then to the last input. The
// next tab reaches the accept button and clears every field.
TEST(FocusRingTest, MovingKeepsFlagsAndWidgetFocusOnTheFocusedFieldOnly) {
  Model m = NewModel({MakeField(TypeText), MakeField(TypeTextarea), MakeField(TypeText)}, "t");
  Press(m, "tab");
  EXPECT_EQ(FocusedFlags(m), std::vector<std::int64_t>{1});
  EXPECT_FALSE(m.Inputs[0].Focused());
  EXPECT_TRUE(m.Textareas[1].Focused());
  Press(m, "tab");
  EXPECT_FALSE(m.Textareas[1].Focused());
  EXPECT_TRUE(m.Inputs[2].Focused());
  Press(m, "tab");
  EXPECT_TRUE(FocusedFlags(m).empty());
  EXPECT_FALSE(m.Inputs[2].Focused());
}

// Setting the focus on the field that already has it does not turn it off.
TEST(FocusRingTest, SetFocusOnTheSameFieldLeavesItFocused) {
  Model m = NewModel({MakeField(TypeText)}, "t");
  m.setFocus(0);
  EXPECT_TRUE(m.Fields[0]->Focused);
  EXPECT_TRUE(m.Inputs[0].Focused());
}

// An index outside the ring is stored as given and blurs every field. The next tab brings the
// focus back to the first input, 0.
TEST(FocusRingTest, SetFocusOutsideTheRingBlursAndStoresTheNumber) {
  Model m = NewModel({MakeField(TypeText)}, "t");
  m.setFocus(-7);
  EXPECT_EQ(m.FocusedIdx, -7);
  EXPECT_TRUE(FocusedFlags(m).empty());
  Press(m, "tab");  // wraps back into the ring
  EXPECT_EQ(m.FocusedIdx, 0);
}

// Three tabs go 0, 1, 3, 4, skipping the label at 2. validateAll sets errors on the empty required
// fields 1 and 3, returns false and moves the focus to the first of them.
TEST(ValidateAllTest, ValidatesEveryFieldAndFocusesTheFirstInvalid) {
  Model m = NewModel({MakeField(TypeText), RequiredField(TypeText), MakeField(TypeLabel),
                      RequiredField(TypeNumber), MakeField(TypeText)},
                     "t");
  Press(m, "tab");
  Press(m, "tab");
  Press(m, "tab");
  ASSERT_EQ(m.FocusedIdx, 4);
  EXPECT_FALSE(m.validateAll());
  EXPECT_EQ(m.Fields[1]->Error, "Este campo es obligatorio");
  EXPECT_EQ(m.Fields[3]->Error, "Este campo es obligatorio");
  EXPECT_EQ(m.FocusedIdx, 1);
  EXPECT_EQ(FocusedFlags(m), std::vector<std::int64_t>{1});
}

// When every field passes, the focus stays on the accept button.
TEST(ValidateAllTest, AllValidKeepsTheFocus) {
  Model m = NewModel({MakeField(TypeText), MakeField(TypeText, "x")}, "t");
  m.setFocus(m.acceptBtnIndex());
  EXPECT_TRUE(m.validateAll());
  EXPECT_EQ(m.FocusedIdx, m.acceptBtnIndex());
}

TEST(InputFieldsBeforeTest, CountsOnlyInputFields) {
  Model m = NewModel(
      {MakeField(TypeLabel), MakeField(TypeText), MakeField(TypeLabel), MakeField(TypeText)}, "t");
  // Each pair is an index and the count of non-label fields before it. A negative index gives 0,
  // and an index past the end counts both inputs.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1},
                                                         {3, 1},  {4, 2}, {9, 2}};
  for (auto [idx, count] : cases) {
    EXPECT_EQ(m.inputFieldsBefore(idx), count) << idx;
  }
}

}  // namespace
}  // namespace dravont::tui
