/*
 * Tries each layout in turn and returns the first date whose characters match and whose day exists
 * in its month.
 */
#include "text/date.h"

#include <array>

namespace dravont::text {

namespace {

// A layout as a pattern: 'Y', 'M' and 'D' stand for one digit of the year,
// month or day, any other character for itself.
constexpr std::array<std::string_view, 4> layouts = {
    "YYYY-MM-DD",
    "DD/MM/YYYY",
    "DD-MM-YYYY",
    "YYYY/MM/DD",
};

// Month must already lie in 1 to 12, since it indexes the table directly.
int daysInMonth(int year, int month) {
  constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && IsLeapYear(year)) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<Date> parseLayout(std::string_view s, std::string_view layout) {
  if (s.size() != layout.size()) {
    return std::nullopt;
  }
  Date date{0, 0, 0};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const char want = layout[i];
    const char c = s[i];
    if (want != 'Y' && want != 'M' && want != 'D') {
      if (c != want) {
        return std::nullopt;
      }
      continue;
    }
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // Each digit is appended to its part, so "07/03/2024" against "DD/MM/YYYY" gives Day 7, Month
    // 3, Year 2024.
    int& part = want == 'Y' ? date.Year : want == 'M' ? date.Month : date.Day;
    part = part * 10 + (c - '0');
  }
  // The month test comes first so daysInMonth never sees an out-of-range month; "2023-02-29" fails
  // here.
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      date.Day > daysInMonth(date.Year, date.Month)) {
    return std::nullopt;
  }
  return date;
}

}  // namespace

bool IsLeapYear(int year) {
  // 1900 is not a leap year, 2000 is.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<Date> ParseDate(std::string_view s) {
  for (std::string_view layout : layouts) {
    if (auto date = parseLayout(s, layout)) {
      return date;
    }
  }
  return std::nullopt;
}

}  // namespace dravont::text
