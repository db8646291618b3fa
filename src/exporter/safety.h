// Whether the answers can be handed to the calling shell unchanged. The export
// escapes byte by byte, which is exact wherever every byte from 0x80 upward is
// part of a character that can never hold an ASCII byte: UTF-8 and the
// single-byte sets. The legacy double-byte sets (Big5, GBK, Shift_JIS, ...) put
// ASCII bytes such as '\\' and '`' in the second half of a character, so there
// a lead byte would swallow the backslash the escaping put after it and the
// shell would run the rest of the value. A NUL byte cannot reach a shell
// variable at all. In both cases nothing is exported rather than something
// altered.
#pragma once

#include <string>
#include <string_view>

#include "field/field.h"
#include "text/result.h"

namespace dravont::exporter {

// How the shell that evaluates the answers reads bytes from 0x80 upward.
enum class Charset {
  Safe,            // UTF-8, a single-byte set, or plain ASCII
  DoubleByteAscii  // a set whose characters may end in an ASCII byte
};

// The character set the shell parses with, its name as written ("GBK", "big5");
// empty when unknown. `Kind` tells whether the export is exact under it.
struct ShellCharset {
  Charset Kind = Charset::Safe;
  std::string Name;
};

// The locale variables as the calling shell sees them; unset is empty.
struct LocaleEnv {
  std::string LcAll;
  std::string LcCtype;
  std::string Lang;
};

// The kind of a codeset name in any spelling glibc accepts ("GBK", "cp936",
// "Shift_JIS", "big5-hkscs"); Safe for every other name.
Charset ClassifyCodeset(std::string_view codeset);

// The character set of the locale in force for LC_CTYPE (LC_ALL, then
// LC_CTYPE, then LANG), by its name: the part after '.', or the set a bare
// name stands for ("zh_TW" is Big5, "zh_HK" Big5-HKSCS). `runtimeCodeset` is
// the C library's own answer for that locale (empty when unknown); when either
// names a double-byte set, the result does.
ShellCharset ClassifyLocale(const LocaleEnv& env, std::string_view runtimeCodeset);

// Ok when every value FormatBashExports would write reaches the shell exactly
// under `charset`; otherwise the Spanish message naming the first field that
// would not (a NUL byte anywhere, or a byte from 0x80 upward under a
// double-byte set).
text::Result<text::Ok> CheckExportable(const field::FieldList& fields, const ShellCharset& charset);

}  // namespace dravont::exporter
