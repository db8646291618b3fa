#include "term/posix/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "term/terminfo_entry.h"

namespace dravont::term::posix {

namespace {

// Where the system keeps compiled entries when TERMINFO_DIRS is unset.
constexpr std::string_view SystemDirs =
    "/etc/terminfo:/lib/terminfo:/usr/share/terminfo:/usr/lib/terminfo:"
    "/usr/local/share/terminfo:/usr/local/lib/terminfo";

// What one attempt at a file came to: an entry, no such file, or a file that
// is there but is not a readable entry.
enum class Outcome { Found, Missing, Unusable };

// Reads the whole of the open file `fd` and parses it. The buffer is as big
// as the file and lives on the heap only for the parse: freed before the form
// loads, its pages serve the form's first allocations instead of a stack page
// or a static buffer touched once for nothing.
Outcome readEntry(int fd, Caps& caps) {
  struct stat st {};

  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<std::size_t>(st.st_size) > MaxEntrySize) {
    return Outcome::Unusable;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer.get() + got, size - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  caps = ParseEntry(std::string_view(buffer.get(), got));
  return caps.Found ? Outcome::Found : Outcome::Unusable;
}

Outcome tryFile(const std::string& path, Caps& caps) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return errno == ENOENT ? Outcome::Missing : Outcome::Unusable;
  }
  const Outcome outcome = readEntry(fd, caps);
  ::close(fd);
  return outcome;
}

// Looks in one directory: <dir>/<first letter>/<name>, and, only when that
// file does not exist, <dir>/<first byte in two hex digits>/<name>, the
// layout of systems whose file names ignore case.
bool tryDir(std::string_view dir, std::string_view term, Caps& caps) {
  static constexpr char Hex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(term.front());
  std::string path;
  path.reserve(dir.size() + term.size() + 5);
  path.append(dir).append(1, '/').append(1, term.front()).append(1, '/').append(term);
  const Outcome outcome = tryFile(path, caps);
  if (outcome != Outcome::Missing) {
    return outcome == Outcome::Found;
  }
  path.resize(dir.size() + 1);
  path.append(1, Hex[first >> 4]).append(1, Hex[first & 0xf]).append(1, '/').append(term);
  return tryFile(path, caps) == Outcome::Found;
}

// Each directory of a colon-separated list in turn; empty elements are
// skipped.
bool tryDirs(std::string_view dirs, std::string_view term, Caps& caps) {
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty() && tryDir(dir, term, caps)) {
      return true;
    }
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return false;
}

}  // namespace

// The entry is looked for as follows, the first well-formed one winning:
// - a name that is empty, starts with '.' or holds a '/' has none (it could
//   only reach outside the entry directories);
// - $TERMINFO when set, even to the empty string (then "/x/xterm");
// - $HOME/.terminfo when HOME is set;
// - each non-empty element of $TERMINFO_DIRS when it is set (set but empty:
//   no directory at all), otherwise the system's list above.
// In each directory see tryDir. A file that exists but is not a well-formed
// entry ends the search in its directory, not the search.
Caps ReadCaps(std::string_view term) {
  Caps caps;
  if (term.empty() || term.front() == '.' || term.find('/') != std::string_view::npos) {
    return caps;
  }
  if (const char* dir = std::getenv("TERMINFO"); dir != nullptr && tryDir(dir, term, caps)) {
    return caps;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr) {
    const std::string dir = std::string(home) + "/.terminfo";
    if (tryDir(dir, term, caps)) {
      return caps;
    }
  }
  const char* dirs = std::getenv("TERMINFO_DIRS");
  if (tryDirs(dirs != nullptr ? std::string_view(dirs) : SystemDirs, term, caps)) {
    return caps;
  }
  return {};
}

}  // namespace dravont::term::posix
