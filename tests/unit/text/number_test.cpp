/*
 * Tests the number parser, the integer parser and the formatter. The parser accepts decimal and
 * hexadecimal forms with single underscores between digits, signed infinities and unsigned NaN.
 * Hexadecimal requires a 'p' exponent. Results that underflow become zero, while overflow is
 * rejected. The formatter's output is checked against %g-style text with the shortest
 * round-tripping digits.
 */
#include "text/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace dravont::text {
namespace {

// Serves both directions: text parsed to Want, and Want formatted back to Text.
struct NumberCase {
  std::string Text;
  double Want;
};

TEST(ParseNumber, AcceptsEveryWrittenForm) {
  const double inf = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"999999999999999", 999999999999999.0},    // the most digits read as a whole number
      {"9007199254740993", 9007199254740992.0},  // past them: rounded to even
      {"-9_007_199_254_740_993", -9007199254740992.0},
      {"-17.5", -17.5},
      {"+3", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-2", 0.025},
      {"1_000", 1000},
      {"1_000.000_5", 1000.0005},
      {"1e1_0", 1e10},
      {"0x10p0", 16},
      {"0X1.8P1", 3},
      {"-0x1p-2", -0.25},
      {"0x_1p0", 1},
      {"0xa_bp0", 171},
      {"0x.8p1", 1},
      {"inf", inf},
      {"-Inf", -inf},
      {"+INFINITY", inf},
      {"infinity", inf},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1e-400", 0},  // too small to represent: zero, still a number
      {"0e999999", 0},
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
  };
  for (const auto& c : cases) {
    const auto got = ParseNumber(c.Text);
    ASSERT_TRUE(got.has_value()) << c.Text;
    // Exact equality: every expected value must come out bit-for-bit, including rounding at the
    // last digit.
    EXPECT_EQ(*got, c.Want) << c.Text;
  }
}

TEST(ParseNumber, NegativeZeroKeepsItsSign) {
  // Negative zero compares equal to zero, so the sign is checked separately with signbit.
  for (const char* text : {"-0", "-000", "-0.0", "-0e5"}) {
    const auto got = ParseNumber(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, 0.0) << text;
    EXPECT_TRUE(std::signbit(*got)) << text;
  }
}

TEST(ParseNumber, NanInAnyCaseButWithoutSign) {
  for (const char* text : {"nan", "NaN", "NAN"}) {
    const auto got = ParseNumber(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_TRUE(std::isnan(*got)) << text;
  }
  // Comparing the optional to false checks only that no value came back.
  EXPECT_FALSE(ParseNumber("-nan"));
  EXPECT_FALSE(ParseNumber("+nan"));
}

TEST(ParseNumber, RejectsEverythingElse) {
  // Among these, hexadecimal without an exponent is rejected, as are values past the largest
  // double ("1e400", "0x1p1024", and 1.7976931348623159e308, which rounds beyond max). A trailing
  // newline and a non-ASCII digit are rejected too.
  const char* cases[] = {
      "",
      " 1",
      "1 ",
      "3,5",
      ".",
      "-",
      "+",
      "e5",
      "1e",
      "1e+",
      "1.2.3",
      "--1",
      "+-1",
      "1_",
      "_1",
      "1__0",
      "1_.5",
      "1._5",
      "1e_5",
      "1_e5",
      "1e+_5",
      "0x10",
      "0x1.8",
      "0xp1",
      "0x",
      "0x1_p0",
      "0x1p",
      "0x1pa",
      "0x1g0p0",
      "0b101",
      "1e400",
      "-1e400",
      "0x1p1024",
      "infinit",
      "infinityy",
      "in",
      "nana",
      "1d",
      "1f",
      "١",
      "1\n",
      "0x1p1_",
      "1.7976931348623159e308",
  };
  for (const char* text : cases) {
    EXPECT_FALSE(ParseNumber(text).has_value()) << '"' << text << '"';
  }
}

TEST(ParseNumber, SurvivesHugeDigitRuns) {
  // Runs of 70000 digits: the huge results are rejected, while the tiny ones still parse to zero.
  EXPECT_FALSE(ParseNumber(std::string(70000, '9')).has_value());  // beyond the largest double
  EXPECT_EQ(ParseNumber("0." + std::string(70000, '0') + "1"), 0.0);
  EXPECT_EQ(ParseNumber("1e-" + std::string(70000, '9')), 0.0);
  EXPECT_FALSE(ParseNumber("1e" + std::string(70000, '9')).has_value());
}

TEST(ParseInt, SignedDecimalOnly) {
  EXPECT_EQ(ParseInt("3"), 3);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("-12"), -12);
  // The largest int64 is accepted, and one more is rejected rather than wrapped.
  EXPECT_EQ(ParseInt("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  for (const char* text :
       {"", "+", "-", "2.5", "1e3", "1_000", "0x10", " 3", "3 ", "+-3", "9223372036854775808"}) {
    EXPECT_FALSE(ParseInt(text).has_value()) << '"' << text << '"';
  }
}

TEST(FormatNumber, ShortestDigitsInPercentGForm) {
  // Exponent form begins at 1e6 and below 1e-4, with the shortest digits that read back exactly.
  // For example, 0.1 + 0.2 needs all 17 significant digits.
  const NumberCase cases[] = {
      {"18", 18},
      {"0.5", 0.5},
      {"0.0001", 0.0001},
      {"1e-05", 0.00001},
      {"1.5e+06", 1.5e6},
      {"999999", 999999},
      {"1e+06", 1e6},
      {"123456", 123456},
      {"-2.25", -2.25},
      {"0", 0},
      {"-0", -0.0},
      {"0.30000000000000004", 0.1 + 0.2},
      {"1.7976931348623157e+308", std::numeric_limits<double>::max()},
      {"5e-324", std::numeric_limits<double>::denorm_min()},
      {"1e+100", 1e100},
      {"inf", std::numeric_limits<double>::infinity()},
      {"-inf", -std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.Want), c.Text);
  }
  // NaN never compares equal to itself, so it is checked outside the table through its text.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace dravont::text
