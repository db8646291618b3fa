// Reading and writing numbers as the form definition and its messages need
// them. Reading is strict: the whole text must be one number of the accepted
// syntax (no surrounding space, no locale), and a decimal comma is never a
// decimal point. Writing uses the shortest digits that read back unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravont::text {

// Reads a double: decimal ("-1.5e3", ".5", "1_000"), hexadecimal with its
// binary exponent ("0x1.8p1"), or inf/infinity/nan in any case (inf and
// infinity may carry a sign). Underscores may only join two digits or the 0x
// prefix and a digit. Returns nothing for any other text and for magnitudes
// beyond the largest double; values too small to represent read as zero.
std::optional<double> ParseNumber(std::string_view s);

// Reads a signed decimal integer ("42", "+7", "-3"); nothing on any other text
// or when it does not fit in 64 bits.
std::optional<std::int64_t> ParseInt(std::string_view s);

// The %g form with the fewest significant digits that read back as `v`: plain
// notation for decimal exponents -4 to 5 ("18", "0.5", "0.0001"), otherwise
// scientific with at least two exponent digits ("1.5e+06", "1e-05");
// "inf", "-inf" and "nan" for the special values.
std::string FormatNumber(double v);

}  // namespace dravont::text
