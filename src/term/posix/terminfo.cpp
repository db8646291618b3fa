#include "term/posix/terminfo.h"

// unibilium's header declares its C functions without C linkage for C++.
extern "C" {
#include <unibilium.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace dravont::term::posix {

namespace {

constexpr int TrueColorCount = 1 << 24;

struct EntryDeleter {
  void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

using Entry = std::unique_ptr<unibi_term, EntryDeleter>;

bool hasString(const unibi_term* entry, enum unibi_string cap) {
  const char* value = unibi_get_str(entry, cap);
  return value != nullptr && value[0] != '\0';
}

bool hasFlag(const unibi_term* entry, enum unibi_boolean cap) {
  return unibi_get_bool(entry, cap) > 0;
}

// True when a user-defined flag named `name` is set: terminals that take
// 24-bit colour say so with "RGB" (the standard name) or "Tc" (an older one).
bool hasExtendedFlag(const unibi_term* entry, const char* name) {
  const std::size_t count = unibi_count_ext_bool(entry);
  for (std::size_t i = 0; i < count; ++i) {
    const char* flag = unibi_get_ext_bool_name(entry, i);
    if (flag != nullptr && std::strcmp(flag, name) == 0) {
      return unibi_get_ext_bool(entry, i) > 0;
    }
  }
  return false;
}

Caps fromEntry(const unibi_term* entry) {
  Caps caps;
  caps.Found = true;
  caps.Colors = std::max(unibi_get_num(entry, unibi_max_colors), 0);
  caps.TrueColor = caps.Colors >= TrueColorCount || hasExtendedFlag(entry, "RGB") ||
                   hasExtendedFlag(entry, "Tc");
  caps.Bold = hasString(entry, unibi_enter_bold_mode);
  caps.Faint = hasString(entry, unibi_enter_dim_mode);
  caps.Italic = hasString(entry, unibi_enter_italics_mode);
  caps.Underline = hasString(entry, unibi_enter_underline_mode);
  caps.Reverse = hasString(entry, unibi_enter_reverse_mode);
  caps.CursorAddress = hasString(entry, unibi_cursor_address);
  caps.ColumnAddress = hasString(entry, unibi_column_address);
  caps.CursorVisibility =
      hasString(entry, unibi_cursor_invisible) && hasString(entry, unibi_cursor_normal);
  caps.Rep = hasString(entry, unibi_repeat_char);
  caps.InsertLine = hasString(entry, unibi_parm_insert_line) || hasString(entry, unibi_insert_line);
  caps.DeleteLine = hasString(entry, unibi_parm_delete_line) || hasString(entry, unibi_delete_line);
  caps.EraseChars = hasString(entry, unibi_erase_chars);
  caps.AutoMargin = hasFlag(entry, unibi_auto_right_margin);
  caps.NewlineGlitch = hasFlag(entry, unibi_eat_newline_glitch);
  return caps;
}

}  // namespace

Caps ReadCaps(std::string_view term) {
  if (term.empty()) {
    return {};
  }
  const std::string name(term);
  const Entry entry(unibi_from_term(name.c_str()));
  if (!entry) {
    return {};
  }
  return fromEntry(entry.get());
}

}  // namespace dravont::term::posix
