// Small forms for the drawing tests: fields built in one call, a model set up
// the way the form sets up its widgets, and helpers to read a drawn screen.
// Every test pins the colour profile so no result depends on the terminal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/field.h"
#include "style/style.h"
#include "text/width.h"
#include "tui/model.h"

namespace dravont::tui::testing {

inline field::FieldRef MakeField(field::Type type, std::string label, std::string varName = "") {
  auto f = std::make_shared<field::Field>();
  f->Type = type;
  f->Label = std::move(label);
  f->VarName = std::move(varName);
  return f;
}

inline field::FieldRef WithOptions(field::FieldRef f, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    f->Options.push_back({"k" + n, "Op" + n});
  }
  return f;
}

inline bool IsSingleLineInput(field::Type t) {
  return t == field::TypeText || t == field::TypePassword || t == field::TypeNumber ||
         t == field::TypeDate;
}

// A model over `fields` with its widgets configured as the form configures
// them, the focus on slot `focus` and the terminal `height` lines tall.
inline Model MakeModel(field::FieldList fields, std::int64_t focus, int height = 24) {
  Model m;
  m.Title = "Formulario";
  m.Fields = std::move(fields);
  const std::size_t n = m.Fields.size();
  m.Inputs.resize(n);
  m.Textareas.resize(n);
  m.InputPrefix.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const field::Field& f = *m.Fields[i];
    m.InputPrefix[i + 1] = m.InputPrefix[i] + (f.Type == field::TypeLabel ? 0 : 1);
    if (IsSingleLineInput(f.Type)) {
      m.Inputs[i].SetCharLimit(256);
      m.Inputs[i].SetWidth(40);
      m.Inputs[i].SetValue(f.Value);
    } else if (f.Type == field::TypeTextarea) {
      m.Textareas[i].SetWidth(80);
      m.Textareas[i].SetHeight(10);
      m.Textareas[i].SetShowLineNumbers(false);
      m.Textareas[i].SetValue(f.Value);
    }
  }
  m.FocusedIdx = focus;
  if (focus >= 0 && static_cast<std::size_t>(focus) < n) {
    const auto idx = static_cast<std::size_t>(focus);
    m.Fields[idx]->Focused = true;
    m.Inputs[idx].Focus();
    m.Textareas[idx].Focus();
  }
  m.TermHeight = height;
  return m;
}

// The text cut at every "\n"; a final line break gives a final empty piece.
inline std::vector<std::string> SplitLines(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find('\n', start);
    if (end == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, end - start));
    start = end + 1;
  }
}

inline std::vector<std::string> PlainLines(std::string_view s) {
  return SplitLines(text::StripEscapes(s));
}

inline std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

// The lines of a frame around `inner`, as drawn inside a field's block (two
// spaces in front).
inline std::vector<std::string> IndentedBox(const std::vector<std::string>& inner) {
  int width = 0;
  for (const auto& line : inner) {
    width = std::max(width, text::StringWidth(line));
  }
  std::vector<std::string> out{"  ╭" + Repeat("─", width + 2) + "╮"};
  for (const auto& line : inner) {
    out.push_back("  │ " + line + std::string(width - text::StringWidth(line), ' ') + " │");
  }
  out.push_back("  ╰" + Repeat("─", width + 2) + "╯");
  return out;
}

// Keeps every test on one known colour profile.
class PinnedProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = style::CurrentProfile();
    savedAttrs_ = style::CurrentAttrs();
    style::SetProfile(style::Profile::Ansi256);
  }

  void TearDown() override { style::SetProfile(saved_, savedAttrs_); }

 private:
  style::Profile saved_ = style::Profile::NoColor;
  style::Attrs savedAttrs_ = 0;
};

}  // namespace dravont::tui::testing
