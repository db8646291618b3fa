// The cost of one key in the form model on forms of 5 and 100,000 fields,
// which should not grow with the form, and of a refused acceptance that
// validates every field and moves the focus from the first to the last.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "field/field.h"
#include "term/key.h"
#include "tui/model.h"

namespace {

using dravont::field::FieldList;
using dravont::field::FieldRef;
using dravont::field::Type;
using dravont::tui::Model;
using dravont::tui::NewModel;

FieldRef makeField(Type type) {
  auto f = std::make_shared<dravont::field::Field>();
  f->Type = type;
  f->Label = "Campo";
  f->VarName = "campo";
  return f;
}

// `count` text fields, the first of type `first`.
Model makeForm(std::int64_t count, Type first) {
  FieldList fields;
  fields.reserve(static_cast<std::size_t>(count));
  fields.push_back(makeField(first));
  for (std::int64_t i = 1; i < count; ++i) {
    fields.push_back(makeField(Type::Text));
  }
  return NewModel(std::move(fields), "Bench");
}

void BM_Tab(benchmark::State& state) {
  Model m = makeForm(state.range(0), Type::Text);
  const dravont::term::Msg tab = dravont::term::NamedKey("tab");
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Update(tab));
  }
}

void BM_TypeChar(benchmark::State& state) {
  Model m = makeForm(state.range(0), Type::Text);
  const dravont::term::Msg typed = dravont::term::RunesKey("a");
  const dravont::term::Msg clear = dravont::term::NamedKey("ctrl+u");
  std::int64_t length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Update(typed));
    // Keep the text short of the input's limit, so every key inserts.
    if (++length == 200) {
      m.Update(clear);
      length = 0;
    }
  }
}

void BM_SelectRight(benchmark::State& state) {
  Model m = makeForm(state.range(0), Type::Select);
  dravont::field::Field& select = *m.Fields[0];
  for (int i = 0; i < 10000; ++i) {
    select.Options.push_back({"k" + std::to_string(i), "Opción " + std::to_string(i)});
  }
  const dravont::term::Msg right = dravont::term::NamedKey("right");
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.Update(right));
    if (select.SelectIdx == 9999) {
      select.SelectIdx = 0;
    }
  }
}

void BM_RefusedAcceptance(benchmark::State& state) {
  Model m = makeForm(state.range(0), Type::Text);
  m.Fields.back()->Required = true;
  const dravont::term::Msg f2 = dravont::term::NamedKey("f2");
  for (auto _ : state) {
    state.PauseTiming();
    m.setFocus(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(m.Update(f2));
  }
  if (m.FocusedIdx != state.range(0) - 1) {
    state.SkipWithError("the focus did not reach the last field");
  }
}

BENCHMARK(BM_Tab)->Arg(5)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeChar)->Arg(5)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectRight)->Arg(5)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedAcceptance)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
