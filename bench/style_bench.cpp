// Cost of applying styles: the framed block every field control goes through,
// and the one-line coloured bar of titles and buttons.
#include <benchmark/benchmark.h>

#include <string>

#include "style/style.h"

namespace dravont::style {
namespace {

// The framed block every field control goes through: a border in colour 86 and one column of
// padding on each side.
const Style framed{.Border = true, .BorderColor = Color{86}, .PaddingLeft = 1, .PaddingRight = 1};

const Style bar{.Foreground = Color{255},
                .Background = Color{35},
                .Bold = true,
                .PaddingLeft = 2,
                .PaddingRight = 2};

std::string tenLines() {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    // Multi-byte UTF-8 text, including two-column-wide CJK characters, so rendering works on more
    // than plain ASCII.
    text += "┃ línea de texto número " + std::to_string(i) + " con 漢字\n";
  }
  // Drops the last newline, so the text ends on its tenth line.
  text.pop_back();
  return text;
}

void BorderedTenLineBlock(benchmark::State& state) {
  // Each benchmark sets the profile itself, so its figure does not depend on which benchmark ran
  // before.
  SetProfile(Profile::Ansi256);
  const std::string text = tenLines();
  for (auto _ : state) {
    benchmark::DoNotOptimize(framed.Render(text));
  }
}

BENCHMARK(BorderedTenLineBlock);

void PaddedColouredLine(benchmark::State& state) {
  SetProfile(Profile::Ansi256);
  const std::string text = "➜ [ Aceptar (F2) ]";
  for (auto _ : state) {
    benchmark::DoNotOptimize(bar.Render(text));
  }
}

BENCHMARK(PaddedColouredLine);

void PaddedColouredLineSixteenColours(benchmark::State& state) {
  // The same bar under the 16-colour profile, for comparison with the 256-colour figure above.
  SetProfile(Profile::Ansi16);
  const std::string text = "➜ [ Aceptar (F2) ]";
  for (auto _ : state) {
    benchmark::DoNotOptimize(bar.Render(text));
  }
}

BENCHMARK(PaddedColouredLineSixteenColours);

}  // namespace
}  // namespace dravont::style
