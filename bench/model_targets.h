// Targets measured inside one process on the program's own code: the heap
// that fields keep, and the CPU time of a key in a long text area.
#pragma once

#include <string>

namespace bench {

// Heap bytes per field kept by reading `definition` (of `fields` fields) and
// building the form model on it.
double HeapBytesPerField(const std::string& definition, int fields);

// Median CPU time in milliseconds of one typed key (or the backspace that
// takes it back) in the focused text area of `lines` lines.
double TextAreaKeyCpuMs(int lines);

}  // namespace bench
