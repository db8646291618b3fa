// Keystroke and view costs of the editing widgets at the sizes the form
// allows, and the memory of the widgets a large form creates and never uses.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "term/key.h"
#include "widgets/text_area.h"
#include "widgets/text_input.h"

namespace dravont::widgets {
namespace {

// An input full at its 256-character limit, wider than its 40-cell width, with the cursor at 128:
// between the 128 a's and the 128 b's, so every edit acts in the middle of the text.
TextInput fullInput() {
  TextInput in;
  in.SetCharLimit(256);
  in.SetWidth(40);
  in.SetValue(std::string(128, 'a') + std::string(128, 'b'));
  in.SetPosition(128);
  in.Focus();
  return in;
}

std::string tenThousandLines() {
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += "line " + std::to_string(i) + " of a long enough text to wrap once maybe\n";
  }
  // Drops the final newline, so the text is exactly 10,000 lines with no empty line after the
  // last.
  text.pop_back();
  return text;
}

TextArea bigArea() {
  TextArea area;
  area.SetWidth(80);
  area.SetHeight(10);
  area.SetValue(tenThousandLines());
  area.Focus();
  // Goes to the start, then 5,000 downs, leaving the cursor deep inside the text and away from
  // both ends.
  area.Update(term::NamedKey("ctrl+home"));
  for (int i = 0; i < 5000; ++i) {
    area.Update(term::NamedKey("down"));
  }
  return area;
}

// One iteration is two keys: one that types and one that takes it back.
void BM_InputTypeAndBackspace(benchmark::State& state) {
  TextInput in = fullInput();
  // Removes one character at the cursor (255 of 256), so the typed x fits under the limit and each
  // iteration really inserts and deletes.
  in.Update(term::NamedKey("backspace"));
  const term::KeyMsg type = term::RunesKey("x");
  const term::KeyMsg back = term::NamedKey("backspace");
  for (auto _ : state) {
    in.Update(type);
    in.Update(back);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_InputTypeAndBackspace);

void BM_InputHomeAndEnd(benchmark::State& state) {
  TextInput in;
  in.SetWidth(40);
  std::string words;
  for (int i = 0; i < 32; ++i) {
    words += "word" + std::to_string(i) + " ";
  }
  // The 32 words come to 214 characters (ten of 6, twenty-two of 7), under 256, so the substr
  // keeps them all.
  in.SetValue(words.substr(0, 256));
  in.Focus();
  const term::KeyMsg home = term::NamedKey("home");
  const term::KeyMsg end = term::NamedKey("end");
  for (auto _ : state) {
    in.Update(home);
    in.Update(end);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_InputHomeAndEnd);

void BM_InputView(benchmark::State& state) {
  // Const, so every iteration draws the same unchanged input.
  const TextInput in = fullInput();
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.View());
  }
}

BENCHMARK(BM_InputView);

void BM_AreaTypeAndBackspace(benchmark::State& state) {
  TextArea area = bigArea();
  const term::KeyMsg type = term::RunesKey("x");
  const term::KeyMsg back = term::NamedKey("backspace");
  for (auto _ : state) {
    area.Update(type);
    area.Update(back);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_AreaTypeAndBackspace);

void BM_AreaUpAndDown(benchmark::State& state) {
  TextArea area = bigArea();
  const term::KeyMsg up = term::NamedKey("up");
  const term::KeyMsg down = term::NamedKey("down");
  for (auto _ : state) {
    area.Update(up);
    area.Update(down);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_AreaUpAndDown);

// Joining and splitting a line shifts every line after it.
void BM_AreaJoinAndSplitLine(benchmark::State& state) {
  TextArea area = bigArea();
  // At the start of the line, backspace joins it onto the line above.
  area.Update(term::NamedKey("home"));
  const term::KeyMsg join = term::NamedKey("backspace");
  // A pasted newline splits the line again at the cursor, restoring the text and the cursor for
  // the next iteration.
  const term::KeyMsg split = term::PasteKey("\n");
  for (auto _ : state) {
    area.Update(join);
    area.Update(split);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_AreaJoinAndSplitLine);

void BM_AreaEndToStart(benchmark::State& state) {
  TextArea area = bigArea();
  const term::KeyMsg start = term::NamedKey("ctrl+home");
  const term::KeyMsg end = term::NamedKey("ctrl+end");
  for (auto _ : state) {
    area.Update(start);
    area.Update(end);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_AreaEndToStart);

// The form reads the whole text after every key.
void BM_AreaValue(benchmark::State& state) {
  // Const, so every iteration reads the same 10,000 lines.
  const TextArea area = bigArea();
  for (auto _ : state) {
    benchmark::DoNotOptimize(area.Value());
  }
}

BENCHMARK(BM_AreaValue);

void BM_AreaView(benchmark::State& state) {
  const TextArea area = bigArea();
  for (auto _ : state) {
    benchmark::DoNotOptimize(area.View());
  }
}

BENCHMARK(BM_AreaView);

// A form of 100,000 fields makes one input and one text area per field.
void BM_UntouchedPairsMemory(benchmark::State& state) {
  constexpr std::size_t pairs = 100000;
  double heapBytes = 0;
  for (auto _ : state) {
    // glibc's count of bytes in allocated heap chunks; the difference covers the vectors' buffers
    // and anything each widget allocates when it is built.
    const auto before = mallinfo2().uordblks;
    std::vector<TextInput> inputs(pairs);
    std::vector<TextArea> areas(pairs);
    // Both vectors are still alive here and are freed at the end of the iteration, so each
    // iteration starts from the same baseline and the last one's figure is reported.
    heapBytes = static_cast<double>(mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(inputs.data());
    benchmark::DoNotOptimize(areas.data());
  }
  state.counters["heap_bytes"] = heapBytes;
  // For example, 100,000 pairs taking 40,000,000 bytes give 400 bytes per pair, the sizes of both
  // widgets included.
  state.counters["bytes_per_pair"] = heapBytes / pairs;
}

BENCHMARK(BM_UntouchedPairsMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravont::widgets
