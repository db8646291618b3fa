// Strict calendar dates as a person types them in a date field. Four layouts
// are accepted, tried in this order: YYYY-MM-DD, DD/MM/YYYY, DD-MM-YYYY and
// YYYY/MM/DD. Every part has its exact number of digits, the separators are
// those of the layout, nothing may surround the date, and the day must exist
// in the Gregorian calendar.
#pragma once

#include <optional>
#include <string_view>

namespace dravont::text {

struct Date {
  int Year;
  int Month;
  int Day;

  bool operator==(const Date&) const = default;
};

// The date written in `s` by the first layout that fits; nothing when none does.
std::optional<Date> ParseDate(std::string_view s);

// True when `year` is a leap year of the (proleptic) Gregorian calendar.
bool IsLeapYear(int year);

}  // namespace dravont::text
