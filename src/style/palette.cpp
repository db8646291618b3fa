#include "style/palette.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace dravont::style {

namespace {

// xterm's defaults for the 16 basic colours; terminals differ, but this is the
// reference most palettes are tuned against.
constexpr std::array<Rgb, 16> basicRgb = {{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// Channel levels of the 6x6x6 colour cube (entries 16..231).
constexpr std::array<std::uint8_t, 6> cubeLevels = {0, 95, 135, 175, 215, 255};

struct Lab {
  double L = 0;
  double A = 0;
  double B = 0;
};

double linearChannel(std::uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double labCurve(double t) {
  constexpr double epsilon = 216.0 / 24389.0;
  constexpr double kappa = 24389.0 / 27.0;
  return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

// sRGB to CIE L*a*b* under the D65 white point.
Lab toLab(Rgb c) {
  const double r = linearChannel(c.R);
  const double g = linearChannel(c.G);
  const double b = linearChannel(c.B);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = labCurve(x);
  const double fy = labCurve(y);
  const double fz = labCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double squaredDistance(const Lab& p, const Lab& q) {
  const double dl = p.L - q.L;
  const double da = p.A - q.A;
  const double db = p.B - q.B;
  return dl * dl + da * da + db * db;
}

// For every palette entry the closest of the first `count` basic colours.
std::array<std::uint8_t, 256> buildNearestTable(std::size_t count) {
  std::vector<Lab> basicLab(count);
  for (std::size_t i = 0; i < count; ++i) {
    basicLab[i] = toLab(basicRgb[i]);
  }
  std::array<std::uint8_t, 256> table{};
  for (int index = 0; index < 256; ++index) {
    const Lab lab = toLab(xtermRgb(static_cast<std::uint8_t>(index)));
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t basic = 0; basic < basicLab.size(); ++basic) {
      const double d = squaredDistance(lab, basicLab[basic]);
      if (d < best) {
        best = d;
        table[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(basic);
      }
    }
  }
  return table;
}

}  // namespace

Rgb xtermRgb(std::uint8_t index) {
  if (index < 16) {
    return basicRgb[index];
  }
  if (index < 232) {
    const int cube = index - 16;
    return {cubeLevels[static_cast<std::size_t>(cube / 36)],
            cubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
            cubeLevels[static_cast<std::size_t>(cube % 6)]};
  }
  const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  return {grey, grey, grey};
}

std::uint8_t nearestBasic(std::uint8_t index) {
  // Built on first use; a function-local static is initialised exactly once,
  // even with concurrent callers.
  static const std::array<std::uint8_t, 256> table = buildNearestTable(basicRgb.size());
  return table[index];
}

std::uint8_t nearestNormal(std::uint8_t index) {
  static const std::array<std::uint8_t, 256> table = buildNearestTable(8);
  return table[index];
}

}  // namespace dravont::style
