/*
 * Turns a terminfo Caps record into two decisions: whether the form falls back to plain output,
 * and which frame-writer shortcuts RendererOptions allow.
 */
#include "term/caps.h"

namespace dravont::term {

bool NeedsPlainMode(std::string_view term, const Caps& caps) {
  if (term.empty() || term == "dumb") {
    return true;
  }
  return caps.Found && !caps.CursorAddress;
}

RendererOptions RenderingFor(const Caps& caps, bool insideTmux) {
  RendererOptions opts;
  opts.Rep = caps.Found && caps.Rep && !insideTmux;
  // Row shifts need both il and dl; a missing entry assumes they exist.
  opts.InsertDeleteLine = !caps.Found || (caps.InsertLine && caps.DeleteLine);
  opts.ColumnAddress = !caps.Found || caps.ColumnAddress;
  opts.EraseChars = !caps.Found || caps.EraseChars;
  return opts;
}

}  // namespace dravont::term
