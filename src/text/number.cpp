#include "text/number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace dravont::text {

namespace {

// What the scanner saw last, for the rule that an underscore stands only
// between two digits (the 0x prefix counting as a digit).
enum class Last : std::uint8_t { Digit, Underscore, Other };

bool isDecDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
  return isDecDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool equalAsciiFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// The number with its underscores, '+' and 0x prefix removed, ready for
// std::from_chars, plus what is needed to tell overflow from underflow.
struct Cleaned {
  std::string Text;
  bool Hex = false;
  bool Negative = false;
  // Power of the digit base of the leading non-zero mantissa digit, relative
  // to the point; meaningful only when NonZero is set.
  std::int64_t LeadPower = 0;
  bool NonZero = false;
  std::int64_t Exponent = 0;  // saturated at +/- 1e12
};

class Scanner {
 public:
  Scanner(std::string_view s, Cleaned& out) : s_(s), out_(out) {}

  bool Mantissa() {
    bool sawDigit = false;
    bool sawPoint = false;
    std::int64_t intDigits = 0;  // digits before the point, from the leading non-zero one
    std::int64_t fracZeros = 0;  // zeros after the point before the first non-zero digit
    for (; pos_ < s_.size(); ++pos_) {
      const char c = s_[pos_];
      if (out_.Hex ? isHexDigit(c) : isDecDigit(c)) {
        sawDigit = true;
        last_ = Last::Digit;
        out_.Text.push_back(c);
        if (c != '0' && !out_.NonZero) {
          out_.NonZero = true;
          out_.LeadPower = sawPoint ? -(fracZeros + 1) : 0;
        }
        if (!sawPoint && out_.NonZero) {
          ++intDigits;
        } else if (sawPoint && !out_.NonZero) {
          ++fracZeros;
        }
      } else if (c == '_') {
        if (!underscore()) {
          return false;
        }
      } else if (c == '.' && !sawPoint && last_ != Last::Underscore) {
        sawPoint = true;
        last_ = Last::Other;
        out_.Text.push_back(c);
      } else {
        break;
      }
    }
    if (out_.NonZero && out_.LeadPower == 0) {
      out_.LeadPower = intDigits - 1;
    }
    return sawDigit && last_ != Last::Underscore;
  }

  // The exponent after 'e' (decimal) or 'p' (hexadecimal), when there is one.
  bool Exponent() {
    const char mark = out_.Hex ? 'p' : 'e';
    if (pos_ == s_.size() || asciiLower(s_[pos_]) != mark) {
      return !out_.Hex;  // optional for decimal numbers, required for hexadecimal
    }
    out_.Text.push_back(mark);
    ++pos_;
    last_ = Last::Other;
    bool negative = false;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
      negative = s_[pos_] == '-';
      out_.Text.push_back(s_[pos_++]);
    }
    bool sawDigit = false;
    for (; pos_ < s_.size(); ++pos_) {
      const char c = s_[pos_];
      if (isDecDigit(c)) {
        sawDigit = true;
        last_ = Last::Digit;
        out_.Text.push_back(c);
        if (out_.Exponent < 1'000'000'000'000) {
          out_.Exponent = out_.Exponent * 10 + (c - '0');
        }
      } else if (c != '_' || !underscore()) {
        return false;
      }
    }
    if (negative) {
      out_.Exponent = -out_.Exponent;
    }
    return sawDigit && last_ != Last::Underscore;
  }

  bool AtEnd() const { return pos_ == s_.size(); }

  void Skip(std::size_t n) { pos_ += n; }

  void SetLast(Last last) { last_ = last; }

 private:
  bool underscore() {
    if (last_ != Last::Digit) {
      return false;
    }
    last_ = Last::Underscore;
    return true;
  }

  std::string_view s_;
  Cleaned& out_;
  std::size_t pos_ = 0;
  Last last_ = Last::Other;
};

std::optional<double> special(std::string_view body, bool hasSign, bool negative) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (equalAsciiFold(body, "inf") || equalAsciiFold(body, "infinity")) {
    return negative ? -inf : inf;
  }
  if (!hasSign && equalAsciiFold(body, "nan")) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::nullopt;
}

bool scan(std::string_view body, Cleaned& out) {
  Scanner scanner(body, out);
  if (body.size() >= 2 && body[0] == '0' && asciiLower(body[1]) == 'x') {
    out.Hex = true;
    scanner.Skip(2);
    scanner.SetLast(Last::Digit);  // "0x_1" is allowed
  }
  return scanner.Mantissa() && scanner.Exponent() && scanner.AtEnd();
}

// from_chars leaves the value alone when it is out of range; a magnitude
// below the smallest subnormal rounds to zero, anything else is too large.
std::optional<double> outOfRange(const Cleaned& c) {
  const std::int64_t bitsPerDigit = c.Hex ? 4 : 1;
  const std::int64_t power = c.LeadPower * bitsPerDigit + c.Exponent;
  if (!c.NonZero || power < 0) {
    return c.Negative ? -0.0 : 0.0;
  }
  return std::nullopt;
}

// A whole number of at most 15 digits, which a double holds exactly: the
// common case, read without the floating-point parser, whose code and tables
// a short form would otherwise fault in at start-up.
std::optional<double> smallWhole(const Cleaned& c) {
  if (c.Hex) {
    return std::nullopt;
  }
  std::string_view digits = c.Text;
  if (c.Negative) {
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.size() > 15) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char ch : digits) {
    if (!isDecDigit(ch)) {
      return std::nullopt;
    }
    value = value * 10 + (ch - '0');
  }
  const auto magnitude = static_cast<double>(value);
  return c.Negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view s) {
  if (s.empty()) {
    return std::nullopt;
  }
  const bool hasSign = s[0] == '+' || s[0] == '-';
  const bool negative = s[0] == '-';
  const std::string_view body = hasSign ? s.substr(1) : s;
  if (auto v = special(body, hasSign, negative)) {
    return v;
  }
  Cleaned cleaned;
  cleaned.Negative = negative;
  if (negative) {
    cleaned.Text.push_back('-');
  }
  if (!scan(body, cleaned)) {
    return std::nullopt;
  }
  if (auto whole = smallWhole(cleaned)) {
    return whole;
  }
  const char* first = cleaned.Text.data();
  const char* last = first + cleaned.Text.size();
  double value = 0;
  const auto format = cleaned.Hex ? std::chars_format::hex : std::chars_format::general;
  const auto [ptr, ec] = std::from_chars(first, last, value, format);
  if (ec == std::errc::result_out_of_range) {
    return outOfRange(cleaned);
  }
  if (ec != std::errc() || ptr != last) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> ParseInt(std::string_view s) {
  std::size_t digitsAt = 0;
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);  // from_chars takes '-' but not '+'
  } else if (!s.empty() && s[0] == '-') {
    digitsAt = 1;
  }
  if (s.size() == digitsAt || !isDecDigit(s[digitsAt])) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    return std::nullopt;
  }
  return value;
}

std::string FormatNumber(double v) {
  if (std::isnan(v)) {
    return "nan";
  }
  if (std::isinf(v)) {
    return v > 0 ? "inf" : "-inf";
  }
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t e = sci.find('e');
  int exponent = 0;
  const char* expFirst = sci.data() + e + 1;
  if (*expFirst == '+') {
    ++expFirst;
  }
  std::from_chars(expFirst, sci.data() + sci.size(), exponent);
  if (exponent < -4 || exponent > 5) {
    return std::string(sci);
  }
  res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed);
  return std::string(buf.data(), res.ptr);
}

}  // namespace dravont::text
