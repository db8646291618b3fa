#include "parser/parser.h"

#include <array>
#include <memory>

#include "parser/line_reader.h"
#include "text/utf8.h"

namespace dravont::parser {

namespace {

constexpr std::size_t columnCount = 5;
constexpr std::size_t bulkInputBytes = 64 * 1024;

// The five columns; the last runs to the end of the line, '|' included.
std::array<std::string_view, columnCount> splitColumns(std::string_view line) {
  std::array<std::string_view, columnCount> columns{};
  for (std::size_t i = 0; i + 1 < columnCount; ++i) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      columns[i] = text::TrimSpace(line);
      return columns;
    }
    columns[i] = text::TrimSpace(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  columns[columnCount - 1] = text::TrimSpace(line);
  return columns;
}

}  // namespace

void parseLineInto(field::Field& f, std::string_view line, PatternTable* patterns) {
  const auto columns = splitColumns(line);
  f.VarName = std::string(columns[0]);
  f.Label = std::string(columns[1]);
  f.Type = columns[2].empty() ? field::TypeText : field::NormalizeType(columns[2]);
  // The validation column first: --defecto must be known to the additional content.
  parseValidations(f, columns[3], patterns);
  parseAdditional(f, columns[4]);
  if (!f.DefaultVal().empty() && f.Value.empty()) {
    f.Value = f.DefaultVal();
  }
  initFieldState(f);
}

field::FieldRef ParseLine(std::string_view line) {
  auto f = std::make_shared<field::Field>();
  parseLineInto(*f, line, nullptr);
  return f;
}

text::Result<field::FieldList> ParseInput(ByteReader& in) {
  LineReader lines(in);
  // The fields live in one store and the list refers into it; fields with the
  // same pattern text share one compiled pattern.
  auto store = std::make_shared<field::FieldStore>();
  PatternTable patterns;
  field::FieldList fields;
  std::size_t bytesSeen = 0;
  for (;;) {
    auto next = lines.Next();
    if (!next) {
      return text::Error{next.error()};
    }
    if (!next->has_value()) {
      return fields;
    }
    // A definition this long will fill many megabytes of records.
    bytesSeen += (*next)->size();
    if (bytesSeen > bulkInputBytes && bytesSeen - (*next)->size() <= bulkInputBytes) {
      reserveBulkHeap();
    }
    const std::string_view line = text::TrimSpace(**next);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    field::Field& f = store->Add();
    parseLineInto(f, line, &patterns);
    fields.push_back(field::RefInStore(store, f));
  }
}

}  // namespace dravont::parser
