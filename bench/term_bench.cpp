// The terminal layer's hot paths: decoding a large burst of mixed key input,
// and redrawing a 24-line frame after a one-line change; and the bytes the
// frame writer sends for a typed character, a focus move and a tab that
// scrolls the field window, on frames shaped like the example form.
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

// A form's frame at 80x24: title, key hint, then the window's fields from
// `top` (label and a boxed value, the focused one in another colour), then
// the counters and the buttons. `typed` is added to the focused value.
std::string formFrame(int top, int focus, const std::string& typed = "") {
  std::string out = "\x1b[1;38;5;255;48;5;63m  Formulario  " + std::string(65, ' ') + "\x1b[0m\n";
  out += std::string(15, ' ') + "[Tab/↑/↓: Navegar | Space/Enter: Seleccionar | F2: Aceptar]\n\n";
  for (int i = top; i < top + 4; ++i) {
    const bool focused = i == focus;
    const std::string colour = focused ? "\x1b[38;5;86m" : "\x1b[38;5;244m";
    std::string rule;
    for (int k = 0; k < 45; ++k) {
      rule += "─";
    }
    const std::string value = "valor del campo " + std::to_string(i) + (focused ? typed : "");
    out += (focused ? "\x1b[1;38;5;86m▶ " : "\x1b[1;38;5;252m  ") + std::string("Campo número ") +
           std::to_string(i) + "\x1b[0m\n";
    out += "  " + colour + "╭" + rule + "╮\x1b[0m\n";
    out += "  " + colour + "│\x1b[0m > " + value + (focused ? "\x1b[7m \x1b[0m" : " ") +
           std::string(41 - value.size(), ' ') + colour + "│\x1b[0m\n";
    out += "  " + colour + "╰" + rule + "╯\x1b[0m\n\n";
  }
  out += "Campos " + std::to_string(top + 1) + "-" + std::to_string(top + 4) + " de 10000\n\n";
  out += "\x1b[1;38;5;255;48;5;35m  [ Aceptar (F2) ]  \x1b[0m   [ Cancelar (Esc) ]\n";
  return out;
}

// Bytes for going from frame `a` to frame `b` and back, on average per change.
void bytesPerChange(benchmark::State& state, const std::string& a, const std::string& b) {
  Renderer renderer;
  renderer.Render(a, 80, 24);
  std::size_t bytes = 0;
  bool flip = true;
  for (auto _ : state) {
    const std::string out = renderer.Render(flip ? b : a, 80, 24);
    bytes += out.size();
    flip = !flip;
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes_per_key"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void BM_BytesTypedCharacter(benchmark::State& state) {
  bytesPerChange(state, formFrame(0, 1, "ab"), formFrame(0, 1, "abc"));
}

BENCHMARK(BM_BytesTypedCharacter);

void BM_BytesFocusMove(benchmark::State& state) {
  bytesPerChange(state, formFrame(0, 1), formFrame(0, 2));
}

BENCHMARK(BM_BytesFocusMove);

void BM_BytesScrollingTab(benchmark::State& state) {
  bytesPerChange(state, formFrame(10, 13), formFrame(11, 14));
}

BENCHMARK(BM_BytesScrollingTab);

}  // namespace
