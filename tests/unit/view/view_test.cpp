/*
 * Checks View, which draws the whole screen: a title line, the key hint, a blank line, the field
 * window with counters for fields above and below, the "Campos a-b de n" pagination, the button
 * row and an optional status message, always ending in a line break. Tests compare escape-stripped
 * lines and, in places, the raw 256-colour sequences of the pinned profile. ScrollTop is written
 * directly where a test needs a given window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "field/field.h"
#include "form_fixture.h"
#include "style/style.h"
#include "text/width.h"
#include "tui/model.h"

namespace dravont::tui {
namespace {

using field::FieldList;
using field::FieldRef;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::IndentedBox;
using testing::MakeField;
using testing::MakeModel;
using ::testing::Not;
using testing::PlainLines;
using testing::SplitLines;

constexpr const char* kHint =
    "[Tab/↑/↓: Navegar | Space/Enter: Seleccionar | Ctrl+E/F10: Editor | F2: Aceptar | Esc: "
    "Salir]";
constexpr const char* kPlainButtons = "  [ Aceptar (F2) ]       [ Cancelar (Esc) ]  ";

class ViewTest : public testing::PinnedProfile {};

FieldList Texts(int count) {
  FieldList out;
  for (int i = 0; i < count; ++i) {
    out.push_back(MakeField(field::TypeText, "Campo" + std::to_string(i), "C"));
  }
  return out;
}

FieldList Labels(int count) {
  FieldList out;
  for (int i = 0; i < count; ++i) {
    out.push_back(MakeField(field::TypeLabel, "L"));
  }
  return out;
}

FieldList Concat(std::initializer_list<FieldList> parts) {
  FieldList out;
  for (const auto& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

// The pagination text of a screen's plain lines.
std::string PaginationOf(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    if (line.rfind("Campos ", 0) == 0) {
      return line;
    }
  }
  return "";
}

TEST_F(ViewTest, FormThatFitsGolden) {
  FieldRef name = MakeField(field::TypeText, "Nombre", "NOMBRE");
  FieldRef age = MakeField(field::TypeText, "Edad", "EDAD");
  Model m = MakeModel({MakeField(field::TypeLabel, "Datos"), name, age}, 1);
  m.Title = "Alta";

  const std::string screen = m.View();
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.back(), '\n');

  // Each text input row is 43 cells, "> " followed by 41 spaces, so the same box serves both empty
  // fields.
  const auto box = IndentedBox({"> " + std::string(41, ' ')});
  // The title is padded by two spaces on each side, and the fourth line is the empty place of the
  // above counter.
  std::vector<std::string> want{
      "  Alta  ",           std::string(9, ' ') + kHint, "", "", " ── Datos ── ",
      std::string(13, ' '), "▶ Nombre (NOMBRE)"};
  want.insert(want.end(), box.begin(), box.end());
  want.push_back("");
  want.push_back("  Edad (EDAD)");
  want.insert(want.end(), box.begin(), box.end());
  // After the window come the empty below counter, a line of spaces as wide as the 15-cell
  // pagination, the pagination, a blank line, the buttons and the empty piece after the final
  // break. The label is left out of the count of 2.
  want.insert(want.end(), {"", "", std::string(15, ' '), "Campos 1-2 de 2", "", kPlainButtons, ""});
  EXPECT_THAT(PlainLines(screen), ElementsAreArray(want));
}

TEST_F(ViewTest, HeaderAndPaginationStyles) {
  Model m = MakeModel(Texts(1), 0);
  m.Title = "Alta";
  const auto lines = SplitLines(m.View());
  EXPECT_THAT(lines[0], HasSubstr("1;38;5;255;48;5;63m"));
  EXPECT_THAT(lines[1], HasSubstr("\x1b[3;38;5;244m[Tab/"));
  EXPECT_THAT(m.View(), HasSubstr("\x1b[1;38;5;86mCampos 1-1 de 1\x1b[0m"));
}

// ScrollTop is written directly, so View draws from field 3 whatever the focus. The counters give
// the 3 fields before and the 5 after fields 3–4, and the pagination is 1-based.
TEST_F(ViewTest, ScrolledWindowShowsCounters) {
  Model m = MakeModel(Texts(10), 4);
  m.ScrollTop = 3;
  const std::string screen = m.View();
  const auto lines = PlainLines(screen);
  // Budget 14 holds two fields of five lines.
  EXPECT_EQ(lines[3], "▲ ... 3 campo(s) anterior(es)");
  EXPECT_EQ(lines[4], "  Campo3 (C)");
  EXPECT_EQ(lines[9], "▶ Campo4 (C)");
  EXPECT_EQ(lines[14], "▼ ... 5 campo(s) más abajo");
  EXPECT_EQ(lines[16], "Campos 4-5 de 10");
  EXPECT_THAT(screen, HasSubstr("\x1b[3;38;5;212m▲ ... 3 campo(s) anterior(es)\x1b[0m"));
}

TEST_F(ViewTest, WindowAndCountersByCase) {
  FieldRef area = MakeField(field::TypeTextarea, "Notas", "N");

  struct Case {
    const char* name;
    FieldList fields;
    std::int64_t scrollTop;
    int termHeight;
    const char* pagination;
    std::size_t windowLines;  // lines of the blocks drawn, empty lines included
    const char* above;
    const char* below;
  };

  // Only non-label fields are counted: seven labels fill budget 14 and give "3-2", with both
  // counters counting texts. A textarea over budget 10 is still drawn whole, at 14 lines. Height
  // 20 gives budget 10, enough for two text fields, while 19 gives 9, enough for one. A top of 7,
  // past three fields, draws only the last field.
  const Case cases[] = {
      {"label then two texts", Concat({Labels(1), Texts(2)}), 0, 24, "Campos 1-2 de 2", 12, "", ""},
      {"window of labels only", Concat({Texts(2), Labels(7), Texts(3)}), 2, 24, "Campos 3-2 de 5",
       14, "▲ ... 2 campo(s) anterior(es)", "▼ ... 3 campo(s) más abajo"},
      {"only labels", Labels(3), 0, 24, "Campos 0-0 de 0", 6, "", ""},
      {"no fields", {}, 0, 24, "Campos 0-0 de 0", 0, "", ""},
      {"field taller than the budget", Concat({{area}, Texts(3)}), 0, 20, "Campos 1-1 de 4", 14, "",
       "▼ ... 3 campo(s) más abajo"},
      {"budget equal to two fields", Texts(3), 0, 20, "Campos 1-2 de 3", 10, "",
       "▼ ... 1 campo(s) más abajo"},
      {"budget one line short of two", Texts(3), 0, 19, "Campos 1-1 de 3", 5, "",
       "▼ ... 2 campo(s) más abajo"},
      {"scroll top past the end", Texts(3), 7, 24, "Campos 3-3 de 3", 5,
       "▲ ... 2 campo(s) anterior(es)", ""},
  };
  for (const auto& c : cases) {
    // A focus equal to the field count leaves every field unfocused, so every height is the
    // unfocused one.
    Model m = MakeModel(c.fields, static_cast<std::int64_t>(c.fields.size()), c.termHeight);
    m.ScrollTop = c.scrollTop;
    const auto lines = PlainLines(m.View());
    EXPECT_EQ(PaginationOf(lines), c.pagination) << c.name;
    EXPECT_EQ(lines[3], c.above) << c.name;
    // The window sits between line 4 and the counter below; nine fixed lines
    // and the final break surround it.
    ASSERT_EQ(lines.size(), 9 + c.windowLines + 1) << c.name;
    EXPECT_EQ(lines[4 + c.windowLines], c.below) << c.name;
  }
}

// With ten two-line labels the window holds budget/2 of them, rounded down, so 15 still shows 7.
TEST_F(ViewTest, LineBudgetDecidesHowManyLabelsShow) {
  struct Case {
    int termHeight;
    int budget;
    std::size_t labelsShown;
  };

  const Case cases[] = {{0, 4, 2}, {5, 4, 2}, {14, 4, 2}, {24, 14, 7}, {25, 15, 7}};
  for (const auto& c : cases) {
    Model m = MakeModel(Labels(10), 10, c.termHeight);
    EXPECT_EQ(m.lineBudget(), c.budget) << c.termHeight;
    const auto lines = PlainLines(m.View());
    const auto bars = std::count(lines.begin(), lines.end(), " ── L ── ");
    EXPECT_EQ(static_cast<std::size_t>(bars), c.labelsShown) << c.termHeight;
  }
}

TEST_F(ViewTest, ButtonsFollowTheFocus) {
  struct Case {
    std::int64_t focus;
    const char* row;
    bool acceptLit;
    bool cancelLit;
  };

  // With two fields, slots 2 and 3 are Aceptar and Cancelar. The focused one gets ➜ and its
  // colour, 35 or 196, while the other stays grey 238.
  const Case cases[] = {
      {0, kPlainButtons, false, false},
      {2, "  ➜ [ Aceptar (F2) ]       [ Cancelar (Esc) ]  ", true, false},
      {3, "  [ Aceptar (F2) ]       ➜ [ Cancelar (Esc) ]  ", false, true},
  };
  for (const auto& c : cases) {
    const Model m = MakeModel(Texts(2), c.focus);
    const auto raw = SplitLines(m.View());
    // The last piece after the final break is empty, so the button row is second to last.
    const std::string& row = raw[raw.size() - 2];
    EXPECT_EQ(text::StripEscapes(row), c.row) << c.focus;
    EXPECT_EQ(row.find("48;5;35m") != std::string::npos, c.acceptLit) << c.focus;
    EXPECT_EQ(row.find("48;5;196m") != std::string::npos, c.cancelLit) << c.focus;
    EXPECT_THAT(row, HasSubstr("48;5;238m"));  // the plain button's grey
  }
}

TEST_F(ViewTest, StatusMessageAddsThreeLines) {
  Model m = MakeModel(Texts(2), 0);
  const auto before = PlainLines(m.View());
  m.StatusMsg = "Hay 2 campos con errores";
  const std::string screen = m.View();
  const auto after = PlainLines(screen);
  // A blank line, a line of spaces as wide as the message (24) and the message itself follow the
  // buttons.
  ASSERT_EQ(after.size(), before.size() + 3);
  EXPECT_EQ(after[after.size() - 5], kPlainButtons);
  EXPECT_EQ(after[after.size() - 4], "");
  EXPECT_EQ(after[after.size() - 3], std::string(24, ' '));
  EXPECT_EQ(after[after.size() - 2], "Hay 2 campos con errores");
  EXPECT_EQ(after.back(), "");
  EXPECT_THAT(screen, HasSubstr("\x1b[1;38;5;196mHay 2 campos con errores\x1b[0m"));
}

TEST(ViewSafetyTest, ControlCharactersInTitleLabelsAndStatusAreReplaced) {
  const style::Profile saved = style::CurrentProfile();
  style::SetProfile(style::Profile::NoColor);
  const std::string bad = "\x1b]0;x\x07\x1b[2J\r\n\x9b";
  FieldRef label = MakeField(field::TypeLabel, "Sec" + bad);
  FieldRef text = MakeField(field::TypeText, "Nom" + bad, "V" + bad);
  Model m = MakeModel({label, text}, 1);
  m.Title = "Tit" + bad;
  m.StatusMsg = "Est" + bad;
  const std::string screen = m.View();
  for (char ch : screen) {
    const auto c = static_cast<unsigned char>(ch);
    EXPECT_FALSE((c < 0x20 && c != '\n') || c == 0x7F) << static_cast<int>(c);
  }
  const auto lines = SplitLines(screen);
  // Each control byte becomes one U+FFFD and printable bytes stay, so ESC, BEL, CR, LF and the
  // lone 0x9B each leave a mark and the title stays on one line.
  EXPECT_EQ(lines[0], "  Tit\uFFFD]0;x\uFFFD\uFFFD[2J\uFFFD\uFFFD\uFFFD  ");
  EXPECT_THAT(screen, HasSubstr("Est\uFFFD]0;x"));
  EXPECT_THAT(screen, HasSubstr("Sec\uFFFD]0;x"));
  style::SetProfile(saved);
}

}  // namespace
}  // namespace dravont::tui
