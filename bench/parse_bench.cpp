// Reading a large definition: 100,000 lines of every type, a tenth of them
// with a (distinct) pattern. Reports lines per second and the heap bytes that
// the resulting fields keep alive, per field.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "parser/parser.h"

namespace {

// Bytes requested through the replaced operator new, less those given back through delete.
std::atomic<std::int64_t> liveBytes{0};

}  // namespace

// Every allocation is counted so the bench can report what the fields keep.
void* operator new(std::size_t n) {
  // Sixteen extra bytes in front hold the requested size, so delete can subtract it without asking
  // the allocator. The 16-byte offset keeps the returned address as aligned as malloc's was.
  void* p = std::malloc(n + 16);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(p) = n;
  liveBytes += static_cast<std::int64_t>(n);
  return static_cast<char*>(p) + 16;
}

void operator delete(void* p) noexcept {
  if (p != nullptr) {
    // Steps back over the header to read the stored size and to free the block malloc actually
    // returned.
    void* base = static_cast<char*>(p) - 16;
    liveBytes -= static_cast<std::int64_t>(*static_cast<std::size_t*>(base));
    std::free(base);
  }
}

// The sized form ignores its size argument and relies on the header instead.
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// Ten line kinds cycle by i % 10, so 100,000 lines give 10,000 of each after the comment line.
constexpr int lineCount = 100'000;

std::string definition() {
  std::string text = "# generated form\n";
  for (int i = 0; i < lineCount; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 10) {
      case 0:
        text += "|Sección " + n + "|etiqueta\n";
        break;
      case 1:
        text += "nombre" + n + "|Nombre del usuario|texto|--requerido --minimo 3|Alfonso\n";
        break;
      case 2:
        text += "edad" + n + "|Edad|numero|--minimo 18 --maximo 99|25\n";
        break;
      case 3:
        text += "fecha" + n + "|Fecha|fecha|--requerido||2000-01-15\n";
        break;
      case 4:
        text += "rol" + n + "|Rol|select|--defecto user|admin=Administrador, user=Usuario\n";
        break;
      case 5:
        text += "subs" + n + "|Subs|multiselect|-d boletin|boletin=Boletín, ofertas=Ofertas\n";
        break;
      case 6:
        text += "activo" + n + "|Estado|toggle||Inactivo|Activo\n";
        break;
      case 7:
        text += "notas" + n + "|Notas|textarea|--editor vim|Escriba aquí sus notas...\n";
        break;
      case 8:
        text += "clave" + n + "|Clave|password|--minimo 6 --ayuda \"Al menos seis\"\n";
        break;
      default:
        // The line number is part of each pattern, so no two of the 10,000 patterns are equal.
        text += "codigo" + n + "|Código|texto|--regex \"^[A-Z]{2}-[0-9]{3}-" + n + "$\"|\n";
        break;
    }
  }
  return text;
}

void BM_ParseInput(benchmark::State& state) {
  const std::string text = definition();
  std::int64_t keptBytes = 0;
  std::size_t fields = 0;
  for (auto _ : state) {
    dravont::parser::StringReader in(text);
    // The reader is built before this sample, so its own allocations are not charged to the
    // fields.
    const std::int64_t before = liveBytes.load();
    auto parsed = dravont::parser::ParseInput(in);
    // Taken while the result is still alive, so the count is what it holds after parsing's
    // temporaries are freed; each iteration overwrites it and the last one is reported.
    keptBytes = liveBytes.load() - before;
    fields = parsed->size();
    benchmark::DoNotOptimize(parsed);
  }
  // An iteration-invariant rate multiplies lineCount by the iterations and divides by the elapsed
  // time, giving lines per second.
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lineCount),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes/field"] = static_cast<double>(keptBytes) / static_cast<double>(fields);
  state.counters["MiB_for_100k"] = static_cast<double>(keptBytes) / (1024.0 * 1024.0);
}

// Wall time rather than CPU time, since the work is timed as a whole.
BENCHMARK(BM_ParseInput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
