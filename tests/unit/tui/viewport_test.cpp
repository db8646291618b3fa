// The scrolling window: where it starts for each focus and terminal size, and
// the page keys. A text field without a message is 5 lines high (its block of
// 4 and the empty line after it), a label 2; the default budget is 14.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "tui/model.h"
#include "unit/tui/form_fixture.h"

namespace dravont::tui {
namespace {

using field::TypeLabel;
using field::TypeSelect;
using field::TypeText;
using field::TypeTextarea;
using testing::ListField;
using testing::MakeField;
using testing::Press;
using testing::Repeat;

// The budget is the height minus ten, with a floor of four: 15 gives 5, 24 gives 14, and 0, 5, 14
// and -3 all give 4.
TEST(ViewportTest, LineBudgetHasAFloorOfFour) {
  Model m = NewModel({}, "t");
  const std::pair<int, int> cases[] = {{0, 4}, {5, 4}, {14, 4}, {15, 5}, {24, 14}, {-3, 4}};
  for (auto [height, budget] : cases) {
    m.TermHeight = height;
    EXPECT_EQ(m.lineBudget(), budget) << height;
  }
}

// Focus 5 gives top 4, because fields 4–5 take 10 lines and adding field 3 would make 15. A
// zero-height message must leave that top, and so must the button focus, which at budget 14 would
// give 8.
TEST(ViewportTest, ZeroHeightLeavesTheWindowAlone) {
  Model m = NewModel(Repeat(TypeText, 10), "t");
  m.setFocus(5);
  ASSERT_EQ(m.ScrollTop, 4);
  m.Update(term::WindowSizeMsg{80, 0});
  EXPECT_EQ(m.ScrollTop, 4);
  m.setFocus(m.acceptBtnIndex());
  EXPECT_EQ(m.ScrollTop, 4);
}

// Focus 2 would need 15 lines counting from field 0, so the top moves by one field, to 1, rather
// than to the focus.
TEST(ViewportTest, FollowsTheFocusDownByTheLeastStep) {
  Model m = NewModel(Repeat(TypeText, 10), "t");
  EXPECT_EQ(m.ScrollTop, 0);
  Press(m, "tab");
  EXPECT_EQ(m.ScrollTop, 0);
  Press(m, "tab");
  EXPECT_EQ(m.FocusedIdx, 2);
  EXPECT_EQ(m.ScrollTop, 1);
}

// Fields 8–9 take 10 lines, and adding field 7 would make 15.
TEST(ViewportTest, ButtonFocusEndsTheWindowAtTheLastField) {
  Model m = NewModel(Repeat(TypeText, 10), "t");
  m.setFocus(m.acceptBtnIndex());
  EXPECT_EQ(m.ScrollTop, 8);
  m.setFocus(m.cancelBtnIndex());
  EXPECT_EQ(m.ScrollTop, 8);
}

// Field 3 lies before the window 8–9, so it becomes the top.
TEST(ViewportTest, FocusAboveTheWindowBecomesItsFirstField) {
  Model m = NewModel(Repeat(TypeText, 10), "t");
  m.setFocus(9);
  EXPECT_EQ(m.ScrollTop, 8);
  m.setFocus(3);
  EXPECT_EQ(m.ScrollTop, 3);
  m.setFocus(4);  // fits below: the window stays
  EXPECT_EQ(m.ScrollTop, 3);
}

TEST(ViewportTest, FieldTallerThanTheBudgetStandsAlone) {
  // A focused text area is 15 lines high, more than the budget of 14.
  Model m = NewModel(
      {MakeField(TypeText), MakeField(TypeText), MakeField(TypeTextarea), MakeField(TypeText)},
      "t");
  // Field 2 alone exceeds 14, so the top stops at the focus instead of passing it.
  m.setFocus(2);
  EXPECT_EQ(m.ScrollTop, 2);
  // Also as the last field with the focus on a button.
  auto tall = MakeField(TypeTextarea);
  tall->SetHelp("ayuda");  // 13 lines, the help line and the empty line: 15
  Model last = NewModel({MakeField(TypeText), tall}, "t");
  // The last field alone overflows the budget yet is kept, so the window starts at it.
  last.setFocus(last.acceptBtnIndex());
  EXPECT_EQ(last.ScrollTop, 1);
}

TEST(ViewportTest, GrowingTerminalKeepsAFieldWindowButRebuildsAButtonWindow) {
  Model onField = NewModel(Repeat(TypeText, 10), "t");
  onField.setFocus(2);
  ASSERT_EQ(onField.ScrollTop, 1);
  onField.Update(term::WindowSizeMsg{80, 100});
  EXPECT_EQ(onField.ScrollTop, 1);

  Model onButton = NewModel(Repeat(TypeText, 10), "t");
  onButton.setFocus(onButton.acceptBtnIndex());
  onButton.Update(term::WindowSizeMsg{80, 34});  // budget 24: four fields fit
  EXPECT_EQ(onButton.ScrollTop, 6);
  // Budget 50 holds all ten fields' 50 lines, so the button window restarts at 0, while the field
  // window above stayed at 1.
  onButton.Update(term::WindowSizeMsg{80, 60});
  EXPECT_EQ(onButton.ScrollTop, 0);
}

TEST(ViewportTest, EmptyFormKeepsTheWindowAtZero) {
  Model m = NewModel({}, "t");
  m.Update(term::WindowSizeMsg{80, 30});
  EXPECT_EQ(m.ScrollTop, 0);
}

// Slots 10 and 11 are the buttons, and each key moves five slots, clamped to 0–11. A landing on a
// label goes on in the key's direction (labels 2–3: pgup from 7 ends at 1), or turns back when no
// field is left that way (labels 0–2: pgup from 6 ends at 3).
TEST(ViewportTest, PageKeys) {
  struct Case {
    std::vector<int> labels;  // indices of label fields among ten
    std::int64_t from;
    const char* key;
    std::int64_t to;
  };

  const Case cases[] = {
      {{}, 0, "pgdown", 5},   {{}, 5, "pgdown", 10},     {{}, 7, "pgdown", 11},
      {{}, 11, "pgdown", 11}, {{}, 3, "pgup", 0},        {{0}, 3, "pgup", 1},
      {{2, 3}, 7, "pgup", 1}, {{0, 1, 2}, 6, "pgup", 3}, {{5}, 0, "pgdown", 6},
      {{}, 11, "pgup", 6},    {{}, 1, "pgup", 0},        {{9}, 4, "pgdown", 10},
  };
  for (const Case& c : cases) {
    field::FieldList fields = Repeat(TypeText, 10);
    for (int idx : c.labels) {
      fields[static_cast<std::size_t>(idx)]->Type = TypeLabel;
    }
    Model m = NewModel(fields, "t");
    m.setFocus(c.from);
    EXPECT_FALSE(Press(m, c.key).has_value());
    EXPECT_EQ(m.FocusedIdx, c.to) << c.key << " from " << c.from;
  }
}

// The window rule written out the slow way: re-adding the heights of the
// whole range for every one-field step.
std::int64_t expectedScrollTop(const Model& m, std::int64_t oldTop) {
  const auto n = static_cast<std::int64_t>(m.Fields.size());
  const std::int64_t budget = m.lineBudget();
  std::int64_t top = oldTop;
  // For button focus, heights are added upward from the last field. The first field that overflows
  // ends the window just after itself, but the last field always stays.
  if (!m.isFieldIndex(m.FocusedIdx)) {
    top = n - 1;
    std::int64_t total = 0;
    for (std::int64_t i = n - 1; i >= 0; --i) {
      total += m.fieldHeight(static_cast<std::size_t>(i));
      if (total > budget && i < n - 1) {
        return i + 1;
      }
      top = i;
    }
    // This is reached when all fields fit, or when there are none; then top is -1 and the max
    // gives 0.
    return std::max<std::int64_t>(top, 0);
  }
  const std::int64_t f = m.FocusedIdx;
  // For field focus, a top past the focus drops to it. A top before it moves forward one field at
  // a time until fields top..focus fit or top reaches the focus.
  top = std::min(top, f);
  while (top < f) {
    std::int64_t sum = 0;
    for (std::int64_t i = top; i <= f; ++i) {
      sum += m.fieldHeight(static_cast<std::size_t>(i));
    }
    if (sum <= budget) {
      break;
    }
    ++top;
  }
  return top;
}

TEST(ViewportTest, MatchesTheRangeSumRuleOnMixedHeights) {
  field::FieldList fields;
  std::mt19937 rng(7);
  for (int i = 0; i < 60; ++i) {
    switch (rng() % 5) {
      case 0:
        fields.push_back(MakeField(TypeLabel));
        break;
      case 1:
        fields.push_back(MakeField(TypeTextarea));
        break;
      case 2:
        fields.push_back(ListField(TypeSelect, 2 + static_cast<int>(rng() % 9)));
        break;
      case 3: {
        auto f = MakeField(TypeText);
        f->SetHelp("ayuda");
        fields.push_back(f);
        break;
      }
      default:
        fields.push_back(MakeField(TypeText));
        break;
    }
  }
  Model m = NewModel(fields, "t");
  // The budget changes every 37 steps, cycling through 14, 4 (12 is floored), 20, 30, 40 and 10.
  const int heights[] = {24, 12, 30, 40, 50, 20};
  for (int step = 0; step < 400; ++step) {
    const std::int64_t oldTop = m.ScrollTop;
    if (step % 37 == 0) {
      m.TermHeight = heights[(step / 37) % 6];
    }
    // Buttons can be picked too, which exercises the walk from the end. oldTop is read before the
    // move, so both sides start from the same window.
    m.setFocus(static_cast<std::int64_t>(rng() % static_cast<unsigned>(m.totalFocusable())));
    ASSERT_EQ(m.ScrollTop, expectedScrollTop(m, oldTop))
        << "step " << step << " focus " << m.FocusedIdx << " height " << m.TermHeight;
  }
}

}  // namespace
}  // namespace dravont::tui
