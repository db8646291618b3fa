// Feeds arbitrary bytes to the definition reader, in small reads so lines
// straddle buffer refills, then validates and exports whatever it built.
// Nothing in a definition may crash, hang or corrupt memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exporter/bash.h"
#include "parser/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the read size, the rest is the definition.
  const std::size_t chunk = 1 + data[0] % 64 * 97;
  dravont::parser::StringReader in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                                   chunk);
  auto fields = dravont::parser::ParseInput(in);
  if (!fields) {
    return 0;
  }
  for (const auto& f : *fields) {
    (void)f->Validate();
    (void)f->GetFormattedValue();
  }
  (void)dravont::exporter::FormatBashExports(*fields);
  return 0;
}
