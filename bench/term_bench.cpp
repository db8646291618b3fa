// The terminal layer's hot paths: decoding a large burst of mixed key input,
// and redrawing a 24-line frame after a one-line change.
#include <benchmark/benchmark.h>

#include <string>

#include "term/key_decoder.h"
#include "term/renderer.h"

namespace {

using dravont::term::KeyDecoder;
using dravont::term::Renderer;

// About 1 MB of typing, arrows, modified keys, UTF-8 and pastes.
std::string mixedInput() {
  const std::string unit =
      "hola mundo\x1b[A\x1b[B\x1b[1;5D\x7f\x1b"
      "b\tñandú 日本\x1b[3~\x1bOP\r\x1b[200~pegado\x1b[201~";
  std::string out;
  while (out.size() < (1u << 20)) {
    out += unit;
  }
  return out;
}

void BM_DecodeMixedInput(benchmark::State& state) {
  const std::string input = mixedInput();
  for (auto _ : state) {
    KeyDecoder decoder;
    std::size_t keys = 0;
    // In reads of 4 KiB, as the loop gets them.
    for (std::size_t pos = 0; pos < input.size(); pos += 4096) {
      keys += decoder.Feed(std::string_view(input).substr(pos, 4096)).size();
    }
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

BENCHMARK(BM_DecodeMixedInput);

std::string frame(int changed, int value) {
  std::string out;
  for (int i = 0; i < 24; ++i) {
    out += "\x1b[38;5;39m│\x1b[0m campo " + std::to_string(i) + ": ";
    out += i == changed ? "valor " + std::to_string(value) : std::string("sin cambios");
    out += " \x1b[1m[ok]\x1b[0m\n";
  }
  return out;
}

void BM_RenderOneLineChange(benchmark::State& state) {
  Renderer renderer;
  const std::string frames[2] = {frame(12, 1), frame(12, 2)};
  renderer.Render(frames[0], 80, 24);
  std::size_t bytes = 0;
  std::size_t flip = 1;
  for (auto _ : state) {
    const std::string out = renderer.Render(frames[flip], 80, 24);
    bytes = out.size();
    flip ^= 1;
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes_per_change"] = static_cast<double>(bytes);
  state.counters["frame_bytes"] = static_cast<double>(frames[0].size());
}

BENCHMARK(BM_RenderOneLineChange);

}  // namespace
