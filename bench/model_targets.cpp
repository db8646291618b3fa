/*
 * Measures two targets inside this process, on the program's own code. HeapBytesPerField reads the
 * heap in use before and after parsing a definition and building a form model on it, and divides
 * the difference by the field count. TextAreaKeyCpuMs builds one text-area field of `lines` lines
 * and places the cursor in its middle. It then times 400 alternating keys in process CPU time and
 * returns their median.
 */
#include "model_targets.h"

#include <malloc.h>
#include <time.h>

#include <memory>
#include <vector>

#include "field/field.h"
#include "parser/byte_reader.h"
#include "parser/parser.h"
#include "pty_run.h"
#include "term/key.h"
#include "tui/model.h"

namespace bench {

namespace {

using namespace dravont;

std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // Allocated bytes in the main arena plus those in mmapped blocks; large allocations land in the
  // second figure.
  return info.uordblks + info.hblkhd;
}

double cpuMs() {
  timespec ts{};
  // Process CPU time, so time spent waiting or descheduled is left out of a key's cost.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

double HeapBytesPerField(const std::string& definition, int fields) {
  const std::size_t before = heapInUse();
  parser::StringReader in(definition);
  auto parsed = parser::ParseInput(in);
  // A failed parse or a different field count gives -1, so a division by the wrong count is never
  // reported.
  if (!parsed || parsed->size() != static_cast<std::size_t>(fields)) {
    return -1;
  }
  auto model = std::make_unique<tui::Model>(tui::NewModel(std::move(*parsed), "Bench"));
  // The model is still alive here, so everything it and the moved fields hold is in the second
  // sample.
  const std::size_t after = heapInUse();
  // StringReader holds a copy of the definition, which is not the fields'.
  const double kept = static_cast<double>(after - before) - static_cast<double>(definition.size());
  return kept / fields;
}

double TextAreaKeyCpuMs(int lines) {
  auto f = std::make_shared<field::Field>();
  f->VarName = "notas";
  f->Label = "Notas";
  f->Type = field::TypeTextarea;
  for (int i = 0; i < lines; ++i) {
    f->Value += (i > 0 ? "\n" : "") + std::string("línea ") + std::to_string(i) +
                " de un texto largo que llena la pantalla";
  }
  tui::Model m = tui::NewModel({f}, "Bench");
  m.Update(term::NamedKey("ctrl+home"));
  // Half the lines down puts the cursor mid-text, so each edit sits far from both ends; 10,000
  // lines means 5,000 downs.
  for (int i = 0; i < lines / 2; ++i) {
    m.Update(term::NamedKey("down"));
  }
  const term::Msg typed = term::RunesKey("x");
  const term::Msg back = term::NamedKey("backspace");
  std::vector<double> costs;
  for (int i = 0; i < 400; ++i) {
    const double start = cpuMs();
    // Even turns type x and odd turns delete it, so the text returns to its starting length after
    // every pair.
    m.Update(i % 2 == 0 ? typed : back);
    costs.push_back(cpuMs() - start);
  }
  return Median(costs);
}

}  // namespace bench
