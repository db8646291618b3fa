// What the terminal on the form's stream can do, as read from its terminfo
// entry: colours, text attributes and the cursor and editing operations the
// frame writer may use. The record is plain data, filled by the posix reader
// (term/posix/terminfo.h) or by tests. The colours and attributes it leads to
// are decided in term/colour.h; whether the form can be drawn at all, here.
#pragma once

#include <string_view>

#include "term/cells.h"

namespace dravont::term {

struct Caps {
  bool Found = false;             // an entry was read; every other member is false or 0 without one
  int Colors = 0;                 // `colors`; 0 when the entry names none
  bool TrueColor = false;         // the `RGB` or `Tc` extended flag, or `colors` of 2^24 or more
  bool Bold = false;              // `bold`
  bool Faint = false;             // `dim`
  bool Italic = false;            // `sitm`
  bool Underline = false;         // `smul`
  bool Reverse = false;           // `rev`
  bool CursorAddress = false;     // `cup`: the cursor can be moved anywhere
  bool ColumnAddress = false;     // `hpa`: to a column of the cursor's line
  bool CursorVisibility = false;  // `civis` and `cnorm`
  bool Rep = false;               // `rep`: repeat the last character
  bool InsertLine = false;        // `il` or `il1`
  bool DeleteLine = false;        // `dl` or `dl1`
  bool EraseChars = false;        // `ech`
  bool AutoMargin = false;        // `am`: writing the last column wraps
  bool NewlineGlitch = false;     // `xenl`: ... but only when the next character comes
};

// True when the form cannot be drawn on the terminal: TERM is "dumb", empty or
// unset, or its entry has no cursor addressing. An unknown name without an
// entry keeps the form.
bool NeedsPlainMode(std::string_view term, const Caps& caps);

// What the frame writer may use on the terminal: REP, row shifts, column moves
// and erasing cells only where the entry has them. Without an entry, all but
// REP, which too many emulators lack. Inside tmux (`insideTmux`: TMUX is set)
// never REP: tmux repeats only ASCII characters, whatever TERM inside it
// promises, and a box border is not ASCII.
RendererOptions RenderingFor(const Caps& caps, bool insideTmux);

}  // namespace dravont::term
