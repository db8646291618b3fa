// The whole screen of the form: the title bar and key hint, the window of
// fields that starts at ScrollTop and fills the line budget, the counters of
// the input fields hidden above and below it, the pagination line, the two
// buttons and the status line. Only the window's fields are drawn; the input
// fields are counted through the model's prefix counts, so the cost of a
// screen does not grow with the size of the form.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "style/style.h"
#include "text/utf8.h"
#include "tui/model.h"
#include "tui/styles.h"

namespace dravont::tui {

namespace {

constexpr std::string_view KeyHint =
    "[Tab/↑/↓: Navegar | Space/Enter: Seleccionar | Ctrl+E/F10: Editor | F2: Aceptar | Esc: "
    "Salir]";

std::string decimal(std::int64_t n) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, res.ptr);
}

// The run of fields [First, Stop) that the screen shows.
struct Window {
  std::int64_t First = 0;
  std::int64_t Stop = 0;
};

// The first field always joins, however tall; the window ends at the first
// field that would take the total past the budget.
Window chooseWindow(const Model& m) {
  const auto count = static_cast<std::int64_t>(m.Fields.size());
  if (count == 0) {
    return {};
  }
  // ScrollTop is kept inside the form by the window logic; clamping here
  // keeps a stray value from reading past the fields.
  const std::int64_t first = std::clamp<std::int64_t>(m.ScrollTop, 0, count - 1);
  const int budget = m.lineBudget();
  std::int64_t total = 0;
  for (std::int64_t i = first; i < count; ++i) {
    total += m.fieldHeight(static_cast<std::size_t>(i));
    if (i > first && total > budget) {
      return {first, i};
    }
  }
  return {first, count};
}

std::string header(std::string_view title) {
  return TitleStyle.Render(" " + text::Printable(title) + " ") + " " + HelpStyle.Render(KeyHint) +
         "\n\n";
}

std::string counterLine(std::int64_t hidden, std::string_view arrow, std::string_view tail) {
  if (hidden <= 0) {
    return "\n";
  }
  return ScrollIndicatorStyle.Render(std::string(arrow) + " ... " + decimal(hidden) +
                                     std::string(tail)) +
         "\n";
}

std::string paginationLine(std::int64_t above, std::int64_t shown, std::int64_t total) {
  const std::int64_t first = std::min(above + 1, total);
  const std::int64_t last = std::min(above + shown, total);
  return PaginationStyle.Render("Campos " + decimal(first) + "-" + decimal(last) + " de " +
                                decimal(total)) +
         "\n\n";
}

std::string buttonRow(const Model& m) {
  const auto count = static_cast<std::int64_t>(m.Fields.size());
  const std::string accept = m.FocusedIdx == count
                                 ? ButtonAcceptFocused.Render("➜ [ Aceptar (F2) ]")
                                 : ButtonNormal.Render("[ Aceptar (F2) ]");
  const std::string cancel = m.FocusedIdx == count + 1
                                 ? ButtonCancelFocused.Render("➜ [ Cancelar (Esc) ]")
                                 : ButtonNormal.Render("[ Cancelar (Esc) ]");
  return style::JoinHorizontalCenter({accept, "   ", cancel}) + "\n";
}

std::string statusLines(std::string_view msg) {
  if (msg.empty()) {
    return "";
  }
  return "\n" + StatusMessageStyle.Render(text::Printable(msg)) + "\n";
}

}  // namespace

std::string Model::View() const {
  const Window window = chooseWindow(*this);
  const auto count = static_cast<std::int64_t>(Fields.size());
  const std::int64_t above = inputFieldsBefore(window.First);
  const std::int64_t throughWindow = inputFieldsBefore(window.Stop);
  const std::int64_t total = inputFieldsBefore(count);

  std::string out = header(Title);
  out += counterLine(above, "▲", " campo(s) anterior(es)");
  for (std::int64_t i = window.First; i < window.Stop; ++i) {
    out += renderField(static_cast<std::size_t>(i));
    out += "\n";
  }
  out += counterLine(total - throughWindow, "▼", " campo(s) más abajo");
  out += paginationLine(above, throughWindow - above, total);
  out += buttonRow(*this);
  out += statusLines(StatusMsg);
  return out;
}

}  // namespace dravont::tui
