// The scrolling window: which field the screen starts at, so that the focus
// stays visible, and the page keys. Heights come from fieldHeight, and each
// window choice measures at most about a budget's worth of fields, whatever
// the size of the form.
#include <algorithm>

#include "tui/model.h"

namespace dravont::tui {
namespace {

constexpr int FixedScreenLines = 10;
constexpr int MinLineBudget = 4;
constexpr int PageStep = 5;

}  // namespace

int Model::lineBudget() const {
  return std::max(TermHeight - FixedScreenLines, MinLineBudget);
}

void Model::updateViewport() {
  if (TermHeight <= 0) {
    return;
  }
  const std::int64_t budget = lineBudget();
  const auto n = static_cast<std::int64_t>(Fields.size());
  if (!isFieldIndex(FocusedIdx)) {
    // On a button the window ends with the last field: walk back while the
    // fields still fit; the last field stays even when it alone is too tall.
    ScrollTop = n - 1;
    std::int64_t total = 0;
    for (std::int64_t i = n - 1; i >= 0; --i) {
      total += fieldHeight(static_cast<std::size_t>(i));
      if (total > budget && i < n - 1) {
        ScrollTop = i + 1;
        break;
      }
      ScrollTop = i;
    }
  } else {
    const std::int64_t f = FocusedIdx;
    ScrollTop = std::min(ScrollTop, f);
    // The window moves down as little as possible: the smallest start not
    // above the old one from which the fields up to f fit. Heights are
    // positive, so walking back from f finds it without re-adding ranges.
    std::int64_t start = f;
    std::int64_t total = fieldHeight(static_cast<std::size_t>(f));
    while (start > ScrollTop) {
      const std::int64_t withPrev = total + fieldHeight(static_cast<std::size_t>(start - 1));
      if (withPrev > budget) {
        break;
      }
      total = withPrev;
      --start;
    }
    ScrollTop = start;
  }
  ScrollTop = std::max<std::int64_t>(ScrollTop, 0);
}

void Model::scrollPage(int direction) {
  const std::int64_t target = std::clamp<std::int64_t>(
      FocusedIdx + std::int64_t{PageStep} * direction, 0, cancelBtnIndex());
  if (direction < 0) {
    // A page up never wraps to the buttons: when only labels lie at and
    // above the target, the focus goes to the first navigable slot below it.
    for (std::int64_t i = target; i >= 0; --i) {
      if (!isFieldIndex(i) || Fields[i]->Type != field::TypeLabel) {
        setFocus(i);
        return;
      }
    }
  }
  adjustFocusToNavigable(target, +1);
}

}  // namespace dravont::tui
