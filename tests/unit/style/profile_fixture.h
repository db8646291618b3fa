// A test fixture that pins the colour profile, so no style test depends on the
// machine's terminal or on the order tests run in, and layout helpers that
// look at a rendered block without its escape sequences.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "style/style.h"
#include "text/width.h"

namespace dravont::style {

class PinnedProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentProfile();
    savedAttrs_ = CurrentAttrs();
  }

  void TearDown() override { SetProfile(saved_, savedAttrs_); }

 private:
  Profile saved_ = Profile::Ansi256;
  Attrs savedAttrs_ = AllAttrs;
};

// The lines of `block` with escape sequences removed.
inline std::vector<std::string> PlainLines(std::string_view block) {
  std::vector<std::string> lines;
  const std::string plain = text::StripEscapes(block);
  std::string_view rest = plain;
  for (;;) {
    const std::size_t nl = rest.find('\n');
    lines.emplace_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) {
      return lines;
    }
    rest.remove_prefix(nl + 1);
  }
}

// The cell width of every line of `block`.
inline std::vector<int> LineWidths(std::string_view block) {
  std::vector<int> widths;
  for (const std::string& line : PlainLines(block)) {
    widths.push_back(text::StringWidth(line));
  }
  return widths;
}

}  // namespace dravont::style
