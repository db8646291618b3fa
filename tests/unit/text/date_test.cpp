/*
 * Tests the date parser and the leap-year rule. It accepts four layouts, each with a four-digit
 * year and two-digit month and day. It rejects other shapes, single-digit fields, mixed
 * separators, surrounding text and days that do not exist in their month. The leap rule is
 * Gregorian.
 */
#include "text/date.h"

#include <gtest/gtest.h>

namespace dravont::text {
namespace {

TEST(ParseDate, FourLayoutsInOrder) {
  EXPECT_EQ(ParseDate("2024-02-29"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseDate("29/02/2024"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseDate("29-02-2024"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseDate("2024/02/29"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseDate("2000-01-15"), (Date{2000, 1, 15}));
  EXPECT_EQ(ParseDate("31/12/1999"), (Date{1999, 12, 31}));
  // Year 0 divides by 400, so 29 February exists in it.
  EXPECT_EQ(ParseDate("0000-02-29"), (Date{0, 2, 29}));  // year 0 is a leap year
}

TEST(ParseDate, RejectsLooseOrImpossibleDates) {
  // 1900-02-29 is rejected because 1900 is a century year not divisible by 400; 29/02/2023 because
  // 2023 is not a leap year at all.
  const char* cases[] = {
      "2023-02-29", "1900-02-29", "2024-04-31",       "2024-00-10",  "2024-13-01",  "2024-01-00",
      "2024-01-32", "2024-2-9",   "2024-02-9",        "24-02-09",    "2024.02.09",  "2024-02/09",
      "2024/02-09", "02/29/2024", "2024-02-09 10:00", " 2024-02-09", "2024-02-09 ", "",
      "2024-0a-09", "+024-02-09", "20240-02-09",      "2024-02-09T", "29/02/2023",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(ParseDate(text).has_value()) << text;
  }
}

TEST(IsLeapYear, GregorianRule) {
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
}

}  // namespace
}  // namespace dravont::text
