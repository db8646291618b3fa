/*
 * Checks how renderField draws each field type, line by line after escapes are stripped and, where
 * style matters, against the raw 256-colour sequences the pinned profile yields. Models come from
 * MakeModel with focus 0 for a focused field, or 1, past the only field, for none. The height
 * tests require fieldHeight to equal the drawn line count across a hand-made table, every type,
 * option count, message and focus, and a form built by NewModel. The safety tests pass control
 * characters through labels, names, messages, options and toggle texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "field/field.h"
#include "form_fixture.h"
#include "style/style.h"
#include "text/width.h"
#include "tui/model.h"

namespace dravont::tui {
namespace {

using field::FieldRef;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::IndentedBox;
using testing::MakeField;
using testing::MakeModel;
using ::testing::Not;
using testing::PlainLines;
using testing::Repeat;
using testing::SplitLines;
using testing::WithOptions;

class RenderFieldTest : public testing::PinnedProfile {};

// The control's lines of a one-field form: the lines between the label line
// and the message line.
std::vector<std::string> ControlLines(const FieldRef& f, bool focused) {
  const Model m = MakeModel({f}, focused ? 0 : 1);
  auto lines = PlainLines(m.renderField(0));
  // The last piece is the empty line after the block, and a help or error message adds one line
  // before it. A plain text field's five lines therefore leave its three frame lines.
  const std::size_t tail = (f->Error.empty() && f->Help().empty()) ? 1 : 2;
  return {lines.begin() + 1, lines.end() - static_cast<std::ptrdiff_t>(tail)};
}

int RenderedHeight(const Model& m, std::size_t idx) {
  const std::string block = m.renderField(idx);
  // A block ends in a line break before its empty line, so counting breaks plus one matches
  // fieldHeight: four breaks give a text field's 5, one gives a label's 2.
  return static_cast<int>(std::count(block.begin(), block.end(), '\n')) + 1;
}

TEST_F(RenderFieldTest, TextFieldBlockUnfocusedWithHelp) {
  FieldRef f = MakeField(field::TypeText, "Nombre", "NOMBRE");
  f->Required = true;
  f->Value = "abc";
  f->SetHelp("Su nombre");
  const Model m = MakeModel({f}, 1);

  std::vector<std::string> want{"  Nombre (NOMBRE) *"};
  for (const auto& line : IndentedBox({"> abc" + std::string(38, ' ')})) {
    want.push_back(line);
  }
  // The help line sits under the frame, indented by two, before the block's empty line.
  want.push_back("  ℹ Su nombre");
  want.push_back("");
  EXPECT_THAT(PlainLines(m.renderField(0)), ElementsAreArray(want));
}

TEST_F(RenderFieldTest, LabelLineShowsNameMarkAndFocus) {
  struct Case {
    const char* varName;
    bool required;
    bool focused;
    const char* want;
  };

  // Focus puts ▶ where the unfocused line has two spaces. An empty VarName drops the parentheses,
  // and Required adds " *".
  const Case cases[] = {
      {"NOMBRE", true, false, "  Nombre (NOMBRE) *"},
      {"NOMBRE", false, true, "▶ Nombre (NOMBRE)"},
      {"", true, true, "▶ Nombre *"},
      {"", false, false, "  Nombre"},
  };
  for (const auto& c : cases) {
    FieldRef f = MakeField(field::TypeText, "Nombre", c.varName);
    f->Required = c.required;
    const Model m = MakeModel({f}, c.focused ? 0 : 1);
    EXPECT_EQ(PlainLines(m.renderField(0)).front(), c.want) << c.varName << c.focused;
  }
}

TEST_F(RenderFieldTest, LabelLineAndFrameStyleFollowFocus) {
  FieldRef f = MakeField(field::TypeText, "Nombre", "N");
  const Model focused = MakeModel({f}, 0);
  const auto on = SplitLines(focused.renderField(0));
  EXPECT_EQ(on[0], "\x1b[1;38;5;86m▶ Nombre (N)\x1b[0m");
  EXPECT_THAT(on[1], HasSubstr("\x1b[38;5;86m╭"));

  // MakeModel sets Focused on the focused field but never clears it, and both models share this
  // field object, so the flag must be reset by hand before the unfocused model is built.
  f->Focused = false;
  const Model blurred = MakeModel({f}, 1);
  const auto off = SplitLines(blurred.renderField(0));
  // When unfocused, the label turns colour 252 and the frame 244, against 86 for both when
  // focused.
  EXPECT_EQ(off[0], "\x1b[1;38;5;252m  Nombre (N)\x1b[0m");
  EXPECT_THAT(off[1], HasSubstr("\x1b[38;5;244m╭"));
}

TEST_F(RenderFieldTest, ErrorHidesHelp) {
  FieldRef f = MakeField(field::TypeText, "Edad", "EDAD");
  f->SetHelp("En años");
  f->Error = "Campo obligatorio";
  const Model m = MakeModel({f}, 0);
  const std::string block = m.renderField(0);
  const auto lines = SplitLines(block);
  // The error line is second to last, just before the empty line, and it takes the help's place,
  // so the height is one line over a plain field's 5.
  EXPECT_EQ(lines[lines.size() - 2], "  \x1b[1;38;5;196m⚠ Campo obligatorio\x1b[0m");
  EXPECT_THAT(block, Not(HasSubstr("ℹ")));
  EXPECT_EQ(m.fieldHeight(0), 6);
}

TEST_F(RenderFieldTest, LabelFieldIsATitleBarWithoutFinalBreak) {
  FieldRef f = MakeField(field::TypeLabel, "Datos", "IGNORADO");
  f->Required = true;
  f->SetHelp("ignorada");
  const Model m = MakeModel({f}, 1);
  // A label draws a 13-cell title bar and a line of 13 spaces, and ignores VarName, Required and
  // help.
  EXPECT_THAT(PlainLines(m.renderField(0)),
              ElementsAreArray(std::vector<std::string>{" ── Datos ── ", std::string(13, ' ')}));
  EXPECT_EQ(m.fieldHeight(0), 2);
}

// The layout depends on the option count and is the same with or without focus. No options give
// one empty row; up to four share a row; five to ten take a row each. Eleven or more collapse to
// one ▶ row of the chosen option, with a search hint on the frame's bottom line. An index past the
// end shows Ninguno.
TEST_F(RenderFieldTest, SelectShowsOptionsByCount) {
  struct Case {
    std::size_t count;
    std::int64_t selectIdx;
    std::vector<std::string> inner;
    const char* hint;  // on the frame's bottom line; empty for none
  };

  const Case cases[] = {
      {0, 0, {""}, ""},
      {4, 1, {"○ Op1  ● Op2  ○ Op3  ○ Op4"}, ""},
      {5, 0, {"● Op1", "○ Op2", "○ Op3", "○ Op4", "○ Op5"}, ""},
      {10,
       9,
       {"○ Op1", "○ Op2", "○ Op3", "○ Op4", "○ Op5", "○ Op6", "○ Op7", "○ Op8", "○ Op9", "● Op10"},
       ""},
      {11, 2, {"▶ Op3"}, " [Enter o F3: buscar con fzf (11 opciones)]"},
      {12, 12, {"▶ Ninguno"}, " [Enter o F3: buscar con fzf (12 opciones)]"},
  };
  for (const auto& c : cases) {
    for (bool focused : {false, true}) {
      FieldRef f = WithOptions(MakeField(field::TypeSelect, "Rol", "ROL"), c.count);
      f->SelectIdx = c.selectIdx;
      auto want = IndentedBox(c.inner);
      // The hint continues the frame's bottom line, so it adds no line.
      want.back() += c.hint;
      EXPECT_THAT(ControlLines(f, focused), ElementsAreArray(want))
          << c.count << " options, focused " << focused;
    }
  }
}

TEST_F(RenderFieldTest, SelectStylesAndFrameIgnoreFocus) {
  FieldRef f = WithOptions(MakeField(field::TypeSelect, "Rol", "ROL"), 2);
  f->SelectIdx = 1;
  const Model m = MakeModel({f}, 1);
  const auto lines = SplitLines(m.renderField(0));
  // The unselected option is colour 250; the selected one is bold and underlined in 86.
  EXPECT_THAT(lines[2], HasSubstr("\x1b[38;5;250m○ Op1\x1b[0m  \x1b[1;4;38;5;86m● Op2\x1b[0m"));
  EXPECT_THAT(lines[1], HasSubstr("\x1b[38;5;86m╭"));  // the focused frame, even unfocused
}

TEST_F(RenderFieldTest, MultiSelectMarksChecksAndSummary) {
  struct Case {
    std::size_t count;
    bool focused;
    std::int64_t selectIdx;
    std::map<std::int64_t, bool> state;
    std::vector<std::string> multiValue;
    std::vector<std::string> inner;
    const char* hint;
  };

  // The ➜ cursor marks SelectIdx only when the field is focused, and [x] follows EditMultiState.
  // Above ten options the row becomes a summary whose count and list come from MultiValue's keys,
  // not from the option labels.
  const Case cases[] = {
      {3, false, 1, {{1, true}}, {"k2"}, {"  [ ] Op1    [x] Op2    [ ] Op3"}, ""},
      {3, true, 2, {{0, false}}, {}, {"  [ ] Op1    [ ] Op2  ➜ [ ] Op3"}, ""},
      {5,
       true,
       0,
       {{0, true}, {4, true}},
       {"k1", "k5"},
       {"➜ [x] Op1", "  [ ] Op2", "  [ ] Op3", "  [ ] Op4", "  [x] Op5"},
       ""},
      {5, false, 0, {}, {}, {"  [ ] Op1", "  [ ] Op2", "  [ ] Op3", "  [ ] Op4", "  [ ] Op5"}, ""},
      {12,
       true,
       0,
       {},
       {},
       {"[0 seleccionados: ]"},
       " [Enter o F3: buscar/marcar con fzf (12 opciones)]"},
      {11,
       false,
       0,
       {{0, true}, {2, true}},
       {"k1", "k3"},
       {"[2 seleccionados: k1, k3]"},
       " [Enter o F3: buscar/marcar con fzf (11 opciones)]"},
  };
  for (const auto& c : cases) {
    FieldRef f = WithOptions(MakeField(field::TypeMultiSelect, "Grupos", "G"), c.count);
    f->SelectIdx = c.selectIdx;
    f->EditMultiState() = c.state;
    f->MultiValue = c.multiValue;
    auto want = IndentedBox(c.inner);
    want.back() += c.hint;
    EXPECT_THAT(ControlLines(f, c.focused), ElementsAreArray(want))
        << c.count << " options, focused " << c.focused;
  }
}

// Checked options are bold 35 and unchecked ones 244.
TEST_F(RenderFieldTest, MultiSelectCheckBoxStyles) {
  FieldRef f = WithOptions(MakeField(field::TypeMultiSelect, "Grupos", "G"), 2);
  f->EditMultiState() = {{0, true}};
  const Model m = MakeModel({f}, 1);
  EXPECT_THAT(m.renderField(0),
              HasSubstr("\x1b[1;38;5;35m[x] Op1\x1b[0m    \x1b[38;5;244m[ ] Op2\x1b[0m"));
}

TEST_F(RenderFieldTest, ToggleKeepsOrderAndStylesTheCurrentState) {
  // ToggleOnStyle has a green background (35), ToggleOffStyle a grey one (238).
  struct Case {
    bool state;
    bool focused;
    const char* offLabelBg;
    const char* onLabelBg;
    const char* border;
  };

  // Both cases keep No before Sí. The value in force gets the green background and the other the
  // grey one, and the frame is 244 when unfocused and 86 when focused.
  const Case cases[] = {
      {true, false, "48;5;238", "48;5;35", "38;5;244m╭"},
      {false, true, "48;5;35", "48;5;238", "38;5;86m╭"},
  };
  for (const auto& c : cases) {
    FieldRef f = MakeField(field::TypeToggle, "Activo", "ACTIVO");
    f->ToggleState = c.state;
    const Model m = MakeModel({f}, c.focused ? 0 : 1);
    const auto lines = SplitLines(m.renderField(0));
    EXPECT_EQ(text::StripEscapes(lines[2]), "  │ [  No   /   Sí  ] │");
    // Splitting at " / " separates the No half from the Sí half, so each background can be checked
    // on its own side.
    const auto slash = lines[2].find(" / ");
    ASSERT_NE(slash, std::string::npos);
    const std::string first = lines[2].substr(0, slash);
    const std::string second = lines[2].substr(slash);
    EXPECT_THAT(first, HasSubstr(c.offLabelBg)) << c.state;
    EXPECT_THAT(second, HasSubstr(c.onLabelBg)) << c.state;
    EXPECT_THAT(first, Not(HasSubstr(c.onLabelBg))) << c.state;
    EXPECT_THAT(lines[1], HasSubstr(c.border));
  }
}

// Where neither colour nor bold nor reverse video can show the label in
// force, ">" and "<" take the place of its padding spaces; a VT100 shows it in
// reverse video and the text stays as written.
TEST_F(RenderFieldTest, ToggleInForceIsVisibleOnMonochromeTerminals) {
  struct Case {
    const char* name;
    style::Attrs attrs;
    bool state;
    const char* line;
  } cases[] = {
      {"no attributes, on", 0, true, "  │ [  No   /  >Sí< ] │"},
      {"no attributes, off", 0, false, "  │ [ >No<  /   Sí  ] │"},
      {"vt100, on", style::AttrBold | style::AttrUnderline | style::AttrReverse, true,
       "  │ [  No   /   Sí  ] │"},
  };

  for (const auto& c : cases) {
    style::SetProfile(style::Profile::NoColor, c.attrs);
    FieldRef f = MakeField(field::TypeToggle, "Activo", "ACTIVO");
    f->ToggleState = c.state;
    const Model m = MakeModel({f}, 0);
    const auto lines = SplitLines(m.renderField(0));
    EXPECT_EQ(text::StripEscapes(lines[2]), c.line) << c.name;
  }
  // After the loop the profile is still NoColor with the VT100 attributes of the last case, so the
  // Sí in force is drawn bold and reversed.
  FieldRef on = MakeField(field::TypeToggle, "A");
  on->ToggleState = true;
  const std::string vt100Line = SplitLines(MakeModel({on}, 0).renderField(0))[2];
  EXPECT_THAT(vt100Line.substr(vt100Line.find(" / ")), HasSubstr("\x1b[1;7m  Sí  \x1b[0m"));
}

// The text area takes what the terminal's width allows, up to 80 cells of
// widget, and leaves the terminal's last column free; its height never
// changes with the width.
TEST_F(RenderFieldTest, TextareaFitsTheTerminalWidth) {
  Model m = NewModel({MakeField(field::TypeTextarea, "Notas", "NOTAS")}, "t");
  const int height = m.fieldHeight(0);

  // The block is one cell narrower than the terminal up to 86 cells, made of two cells of indent
  // and at most 84 of frame. At 200 columns it stays at 86, and the final 80 checks that it
  // shrinks back.
  struct Case {
    int termWidth;
    int blockWidth;
  } cases[] = {{80, 79}, {86, 85}, {87, 86}, {200, 86}, {40, 39}, {80, 79}};

  for (const auto& c : cases) {
    m.Update(term::WindowSizeMsg{c.termWidth, 24});
    const auto lines = PlainLines(m.renderField(0));
    // Indices 1 to 12 are the frame: its top, ten text rows and its bottom.
    ASSERT_GE(lines.size(), 13u);
    for (std::size_t i = 1; i <= 12; ++i) {
      EXPECT_EQ(text::StringWidth(lines[i]), c.blockWidth) << c.termWidth << " line " << i;
    }
    EXPECT_EQ(m.fieldHeight(0), height) << c.termWidth;
  }
}

// At 80 columns every typed character of a full row is on screen, inside a
// whole frame.
TEST_F(RenderFieldTest, TextareaAtEightyColumnsShowsEveryTypedCharacter) {
  Model m = NewModel({MakeField(field::TypeTextarea, "Notas", "NOTAS")}, "t");
  m.Update(term::WindowSizeMsg{80, 24});
  // Seventy-one cells fill the row: 79 usable columns, minus the indent of 2, "│ ┃ " of 4 and " │"
  // of 2.
  const std::string typed(71, 'x');
  m.Update(term::RunesKey(typed));
  const auto lines = PlainLines(m.renderField(0));
  // Seventy-five dashes, two corners and the indent make 79, one under the 80 columns.
  EXPECT_EQ(lines[1], "  ╭" + Repeat("─", 75) + "╮");
  EXPECT_EQ(lines[2], "  │ ┃ " + typed + " │");
}

TEST_F(RenderFieldTest, FocusedTextareaAddsEditorHint) {
  FieldRef f = MakeField(field::TypeTextarea, "Notas", "NOTAS");
  f->Value = "uno\ndos";
  const auto blurred = ControlLines(f, false);
  const auto focused = ControlLines(f, true);
  ASSERT_EQ(blurred.size(), 12u);
  // Focus adds the editor hint as a thirteenth control line, so a focused textarea is 15 lines
  // high instead of 14.
  ASSERT_EQ(focused.size(), 13u);
  EXPECT_EQ(focused.back(), "  [Ctrl+E o F10: abrir editor externo]");
  EXPECT_EQ(blurred[1].rfind("  │ ┃ uno", 0), 0u) << blurred[1];
  EXPECT_EQ(blurred[2].rfind("  │ ┃ dos", 0), 0u) << blurred[2];
  // With MakeModel's textarea width of 80, the blurred row is 84 cells after the indent.
  EXPECT_EQ(text::StringWidth(blurred[1]), 2 + 84);
}

// A field of the given type with options, focus and a message chosen by the case.
struct HeightCase {
  const char* name;
  field::Type type;
  std::size_t options;
  bool focused;
  bool message;
  int height;  // the block's lines plus the empty line after it
};

// Worked heights: a select with five options is the label, frame top, five rows, frame bottom and
// empty line, giving 9; with ten options and a message it is 15. A textarea is the label, 12 frame
// lines and the empty line, giving 14, plus one for the focus hint.
TEST_F(RenderFieldTest, HeightTableMatchesDrawing) {
  const HeightCase cases[] = {
      {"label", field::TypeLabel, 0, false, true, 2},
      {"text", field::TypeText, 0, false, false, 5},
      {"text with message", field::TypeText, 0, true, true, 6},
      {"password", field::TypePassword, 0, true, false, 5},
      {"number with message", field::TypeNumber, 0, false, true, 6},
      {"date", field::TypeDate, 0, false, false, 5},
      {"toggle", field::TypeToggle, 0, true, false, 5},
      {"toggle with message", field::TypeToggle, 0, false, true, 6},
      {"select 0", field::TypeSelect, 0, false, false, 5},
      {"select 4 with message", field::TypeSelect, 4, true, true, 6},
      {"select 5", field::TypeSelect, 5, false, false, 9},
      {"select 10 with message", field::TypeSelect, 10, false, true, 15},
      {"select 11", field::TypeSelect, 11, true, false, 5},
      {"multiselect 4", field::TypeMultiSelect, 4, true, false, 5},
      {"multiselect 7 with message", field::TypeMultiSelect, 7, true, true, 12},
      {"multiselect 12 with message", field::TypeMultiSelect, 12, false, true, 6},
      {"textarea", field::TypeTextarea, 0, false, false, 14},
      {"textarea focused", field::TypeTextarea, 0, true, false, 15},
      {"textarea focused with message", field::TypeTextarea, 0, true, true, 16},
  };
  for (const auto& c : cases) {
    FieldRef f = WithOptions(MakeField(c.type, "Campo", "C"), c.options);
    if (c.message) {
      f->SetHelp("ayuda");
    }
    const Model m = MakeModel({f}, c.focused ? 0 : 1);
    EXPECT_EQ(m.fieldHeight(0), c.height) << c.name;
    EXPECT_EQ(RenderedHeight(m, 0), c.height) << c.name;
  }
}

TEST_F(RenderFieldTest, HeightAlwaysEqualsDrawnLines) {
  const field::Type types[] = {
      field::TypeLabel,  field::TypeText,        field::TypePassword,
      field::TypeNumber, field::TypeDate,        field::TypeTextarea,
      field::TypeSelect, field::TypeMultiSelect, field::TypeToggle,
  };
  for (field::Type type : types) {
    for (std::size_t options = 0; options <= 13; ++options) {
      // Variant bits: 1 sets an error, 2 a help text, 4 the focus. With both messages set, only
      // the error is drawn.
      for (int variant = 0; variant < 8; ++variant) {
        FieldRef f = WithOptions(MakeField(type, "Campo", "C"), options);
        f->Error = (variant & 1) ? "mal" : "";
        f->SetHelp((variant & 2) ? "ayuda" : "");
        const bool focused = (variant & 4) != 0;
        f->SelectIdx = static_cast<std::int64_t>(options);  // past the end: "Ninguno"
        const Model m = MakeModel({f}, focused ? 0 : 1);
        EXPECT_EQ(m.fieldHeight(0), RenderedHeight(m, 0))
            << field::TypeWord(type) << " options " << options << " variant " << variant;
      }
    }
  }
}

// The arithmetic assumes the widget sizes the form sets up; a form built the
// real way must agree with its drawing too.
TEST_F(RenderFieldTest, HeightMatchesDrawingInABuiltForm) {
  field::FieldList fields;
  for (field::Type type :
       {field::TypeLabel, field::TypeText, field::TypePassword, field::TypeNumber, field::TypeDate,
        field::TypeTextarea, field::TypeSelect, field::TypeMultiSelect, field::TypeToggle}) {
    fields.push_back(WithOptions(MakeField(type, "Campo", "C"), 6));
  }
  fields[5]->Value = "uno\\ndos";
  Model m = NewModel(fields, "");
  // Every focus is tried, buttons included, because focus changes a textarea's height, and each
  // time every field is rechecked.
  for (std::int64_t focus = 0; focus < m.totalFocusable(); ++focus) {
    m.setFocus(focus);
    for (std::size_t i = 0; i < m.Fields.size(); ++i) {
      EXPECT_EQ(m.fieldHeight(i), RenderedHeight(m, i)) << "field " << i << " focus " << focus;
    }
  }
}

TEST(IndentLinesTest, IndentsOnlyNonEmptyLines) {
  struct Case {
    const char* in;
    const char* want;
  };

  const Case cases[] = {
      {"", ""},         {"a", "  a"}, {"a\n\nb", "  a\n\n  b"},
      {"a\n", "  a\n"}, {"\n", "\n"}, {"a\nb\n\n", "  a\n  b\n\n"},
  };
  for (const auto& c : cases) {
    // The prefix goes only before non-empty lines. Empty lines and a final break stay as they are,
    // so "a\n" keeps its empty tail unindented.
    EXPECT_EQ(indentLines(c.in, "  "), c.want) << c.in;
  }
}

// Control characters in texts from the definition or the person are drawn as
// U+FFFD. With no colour the drawing holds no escape sequence of its own, so
// any control byte left in it would have come from those texts.
TEST(RenderFieldSafetyTest, ControlCharactersNeverReachTheTerminal) {
  // A plain TEST gets no PinnedProfile, so the profile is saved and restored by hand.
  const style::Profile saved = style::CurrentProfile();
  style::SetProfile(style::Profile::NoColor);
  // The text carries an escape sequence, a bell, DEL, a two-byte C1 control, a carriage return and
  // a line break.
  const std::string bad = "a\x1b[2Jb\x07\x7f\xc2\x9b\r\n";

  std::vector<FieldRef> fields;
  FieldRef label = MakeField(field::TypeLabel, "T" + bad);
  FieldRef text = MakeField(field::TypeText, "L" + bad, "V" + bad);
  text->SetHelp("H" + bad);
  FieldRef err = MakeField(field::TypeNumber, "N", "N");
  err->Error = "E" + bad;
  FieldRef select = WithOptions(MakeField(field::TypeSelect, "S", "S"), 3);
  select->Options[1].Label = "O" + bad;
  FieldRef longSelect = WithOptions(MakeField(field::TypeSelect, "S", "S"), 11);
  longSelect->Options[0].Label = "O" + bad;
  FieldRef multi = WithOptions(MakeField(field::TypeMultiSelect, "M", "M"), 3);
  multi->Options[2].Label = "O" + bad;
  FieldRef longMulti = WithOptions(MakeField(field::TypeMultiSelect, "M", "M"), 11);
  longMulti->MultiValue = {"K" + bad};
  FieldRef toggle = MakeField(field::TypeToggle, "G", "G");
  toggle->SetToggleTexts("true", "false", "On" + bad, "Off" + bad);
  const Model m = MakeModel({label, text, err, select, longSelect, multi, longMulti, toggle}, 1);

  for (std::size_t i = 0; i < m.Fields.size(); ++i) {
    const std::string block = m.renderField(i);
    EXPECT_THAT(block, HasSubstr("\xEF\xBF\xBD")) << i;  // U+FFFD
    for (std::size_t b = 0; b < block.size(); ++b) {
      const auto c = static_cast<unsigned char>(block[b]);
      // A C1 control arrives as 0xC2 followed by 0x80–0x9F, so that byte pair is checked as well
      // as single bytes.
      const bool c1 = c == 0xC2 && b + 1 < block.size() &&
                      static_cast<unsigned char>(block[b + 1]) >= 0x80 &&
                      static_cast<unsigned char>(block[b + 1]) <= 0x9F;
      // Line breaks are allowed because the drawing separates its own lines with them. The height
      // check below shows that no break from the texts added a line.
      EXPECT_FALSE((c < 0x20 && c != '\n') || c == 0x7F || c1)
          << "field " << i << " byte " << b << ": " << block;
    }
    EXPECT_EQ(m.fieldHeight(i), RenderedHeight(m, i)) << i;
  }
  style::SetProfile(saved);
}

}  // namespace
}  // namespace dravont::tui
