// Where the terminfo reader looks for an entry, and whether what it reads from
// the system's entries agrees with what infocmp reports for them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "term/posix/terminfo.h"
#include "term/terminfo_entry.h"

namespace dravont::term::posix {
namespace {

namespace fs = std::filesystem;

// The four roots searched in this order, both to find system entries to copy and to list entries
// for the sample; a system keeping its entries only elsewhere makes every placement assertion fail
// and leaves the sample too small.
constexpr const char* SystemRoots[] = {"/etc/terminfo", "/lib/terminfo", "/usr/lib/terminfo",
                                       "/usr/share/terminfo"};

// Returns the first root holding the entry under a subdirectory named by the name's first
// character. For example, /etc/terminfo/x/xterm wins over /usr/share/terminfo/x/xterm. Returns
// nullopt when no root has it.
std::optional<fs::path> systemEntry(const std::string& name) {
  for (const char* root : SystemRoots) {
    const fs::path path = fs::path(root) / name.substr(0, 1) / name;
    if (fs::exists(path)) {
      return path;
    }
  }
  return std::nullopt;
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Reads the old value before changing it so the destructor can restore it. A set-but-empty
  // variable is kept as an empty string, which is distinct from unset. A null value unsets the
  // variable, which the cases use to model an absent variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

  // Puts back the saved value, or unsets the variable if it was not set when the object was made.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

  // Copying is deleted so that only one destructor restores the variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not owned: the pointer must outlive the object; every caller here passes a string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// Directories holding copies of system entries under one private name; each
// copy has its own colour count, which tells which file was read.
class TerminfoSearchTest : public ::testing::Test {
 protected:
  // The private entry name: it sits under "z" in the letter layout and under "7a", the hexadecimal
  // code of 'z', in the hex layout.
  static constexpr const char* Name = "zz-dravont";

  // The root carries the process id so runs in separate processes do not share a tree. The colour
  // counts tell the directories apart: terminfo 256, home/.terminfo 8, dirs 0 and hex 2^24.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("dravont-search-" + std::to_string(getpid()));
    place("xterm-256color", "terminfo/z/zz-dravont");  // 256 colours
    place("xterm", "home/.terminfo/z/zz-dravont");     // 8
    place("vt100", "dirs/z/zz-dravont");               // none
    place("xterm-direct", "hex/7a/zz-dravont");        // 2^24
    // The corrupt directory holds a valid entry in the hex layout but text in the letter layout.
    // The cases expect the text to end the search of that directory without the hex copy being
    // read.
    place("xterm-direct", "corrupt/7a/zz-dravont");
    write("corrupt/z/zz-dravont", "not an entry");
    // Where names holding '/' or starting with '.' would lead.
    place("xterm-direct", "terminfo/z/z/zz-dravont");
    place("xterm-direct", "terminfo/./.zz-dravont");
  }

  // Removes the whole tree, including a partial one left when a placement assertion failed.
  void TearDown() override { fs::remove_all(root_); }

  // Absolute path of a subdirectory, as a string to put into an environment variable.
  std::string dir(const char* sub) const { return (root_ / sub).string(); }

 private:
  // A failed ASSERT returns only from this helper; SetUp continues with the remaining placements,
  // and gtest then skips the test body because a fatal failure was recorded. overwrite_existing
  // lets a leftover tree from an earlier run with the same pid be reused.
  void place(const char* entry, const char* to) {
    const auto from = systemEntry(entry);
    ASSERT_TRUE(from.has_value()) << entry;
    fs::create_directories((root_ / to).parent_path());
    fs::copy_file(*from, root_ / to, fs::copy_options::overwrite_existing);
  }

  // Writes plain text where an entry would be expected, to stand for a file that is not a valid
  // compiled entry.
  void write(const char* to, const char* text) {
    fs::create_directories((root_ / to).parent_path());
    std::ofstream(root_ / to) << text;
  }

  fs::path root_;
};

// "none" names a directory that is never created, so pointing a variable at it supplies nothing.
TEST_F(TerminfoSearchTest, DirectoriesInOrder) {
  const std::string terminfo = dir("terminfo"), home = dir("home"), dirs = dir("dirs");
  const std::string none = dir("none"), hex = dir("hex"), corrupt = dir("corrupt");
  // The leading, doubled and trailing colons give empty elements around a missing directory and
  // dirs. The expected colour count of 0 is dirs' entry.
  const std::string withGaps = ":" + none + "::" + dirs + ":";

  // In each field, null means the variable is unset and "" means set but empty. The cases differ
  // on that point: unset TERMINFO_DIRS still finds xterm in the system roots, while an empty
  // TERMINFO_DIRS finds nothing, and an empty TERMINFO falls through to TERMINFO_DIRS.
  struct Case {
    const char* Why;
    const char* Terminfo;
    const char* Home;
    const char* Dirs;
    const char* Term;
    std::optional<int> WantColors;  // nullopt: no entry
  } cases[] = {
      {"TERMINFO first", terminfo.c_str(), home.c_str(), dirs.c_str(), Name, 256},
      {"then ~/.terminfo", nullptr, home.c_str(), dirs.c_str(), Name, 8},
      {"then TERMINFO_DIRS", none.c_str(), none.c_str(), dirs.c_str(), Name, 0},
      {"empty elements skipped", nullptr, nullptr, withGaps.c_str(), Name, 0},
      {"TERMINFO empty", "", nullptr, dirs.c_str(), Name, 0},
      {"hexadecimal directory", hex.c_str(), nullptr, nullptr, Name, 1 << 24},
      {"corrupt file ends its directory", corrupt.c_str(), nullptr, dirs.c_str(), Name, 0},
      {"corrupt file only", corrupt.c_str(), nullptr, "", Name, std::nullopt},
      {"system directories", nullptr, none.c_str(), nullptr, "xterm", 8},
      {"TERMINFO_DIRS empty: none at all", nullptr, nullptr, "", "xterm", std::nullopt},
      {"name with a slash", terminfo.c_str(), nullptr, "", "z/zz-dravont", std::nullopt},
      {"name starting with a dot", terminfo.c_str(), nullptr, "", ".zz-dravont", std::nullopt},
  };

  // The three guards live for one iteration, so each case sees only its own settings and the
  // originals return afterwards. HOME is overridden in every case so the runner's own ~/.terminfo
  // cannot answer.
  for (const auto& c : cases) {
    const ScopedEnv a("TERMINFO", c.Terminfo), b("HOME", c.Home), d("TERMINFO_DIRS", c.Dirs);
    const Caps caps = ReadCaps(c.Term);
    // Found must match whether an entry is expected, and a missing entry must report zero colours.
    EXPECT_EQ(caps.Found, c.WantColors.has_value()) << c.Why;
    EXPECT_EQ(caps.Colors, c.WantColors.value_or(0)) << c.Why;
  }
}

// The capabilities infocmp prints for `name` in `root`: booleans as "am",
// numbers as "#256", strings as "=value".
std::map<std::string, std::string> infocmp(const std::string& root, const std::string& name) {
  // -1 prints one capability per line, -x includes extended capabilities, and -A sets the
  // directory to read. Because stderr is discarded, a failing run yields empty text and an empty
  // map. A name containing a single quote would break the shell quoting, which is why
  // sampleEntries skips such names.
  const std::string command = "infocmp -1 -x -A '" + root + "' '" + name + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  // Reads in 4096-byte chunks until fread returns zero; a pipe that failed to open leaves the text
  // empty.
  for (std::size_t n; pipe != nullptr && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    text.append(chunk, n);
  }
  if (pipe != nullptr) {
    ::pclose(pipe);
  }
  std::map<std::string, std::string> caps;
  std::size_t start = 0;
  // Walks complete lines only; any text after the last newline is ignored.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    // Only tab-indented lines ending in a comma are capabilities; the header line of terminal
    // names starts without a tab and is skipped.
    if (line.size() < 2 || line[0] != '\t' || line.back() != ',') {
      continue;
    }
    // Drops the tab and trailing comma, so "\tcolors#256," becomes "colors#256".
    line = line.substr(1, line.size() - 2);
    // The earlier of '#' and '=' ends the name. Because a string value may itself contain '#',
    // taking the minimum splits "cup=\E[%i..." at '='. For a boolean both searches give npos, and
    // so does their minimum.
    const std::size_t mark = std::min(line.find('#'), line.find('='));
    // The marker stays in the value so booleans (empty), numbers ("#...") and strings ("=...")
    // remain distinguishable.
    caps[line.substr(0, mark)] = mark == std::string::npos ? "" : line.substr(mark);
  }
  return caps;
}

// Builds the Caps that the entry parser should produce from infocmp's listing. flag requires the
// capability to be present with an empty value. str requires more than the bare "=", so an empty
// string capability counts as absent.
Caps capsFromInfocmp(const std::map<std::string, std::string>& caps) {
  const auto flag = [&](const char* n) { return caps.count(n) != 0 && caps.at(n).empty(); };
  const auto str = [&](const char* n) { return caps.count(n) != 0 && caps.at(n).size() > 1; };
  Caps want;
  want.Found = !caps.empty();
  if (caps.count("colors") != 0) {
    const std::string& v = caps.at("colors");
    // Numbers may be printed in hexadecimal: "#0x1000000" is read from offset 3 in base 16 as
    // 16777216, while "#256" is read from offset 1 in base 10. On a parse error from_chars leaves
    // Colors unchanged.
    const bool hex = v.rfind("#0x", 0) == 0;
    const char* first = v.data() + (hex ? 3 : 1);
    std::from_chars(first, v.data() + v.size(), want.Colors, hex ? 16 : 10);
  }
  // Direct colour is inferred from at least 2^24 colours or either the RGB or Tc boolean.
  want.TrueColor = want.Colors >= (1 << 24) || flag("RGB") || flag("Tc");
  want.Bold = str("bold");
  want.Faint = str("dim");
  want.Italic = str("sitm");
  want.Underline = str("smul");
  want.Reverse = str("rev");
  want.CursorAddress = str("cup");
  want.ColumnAddress = str("hpa");
  // Cursor visibility counts only when both hiding and restoring the cursor are available.
  want.CursorVisibility = str("civis") && str("cnorm");
  want.Rep = str("rep");
  // Either the parameterised or the single-line form is enough, for both inserting and deleting.
  want.InsertLine = str("il") || str("il1");
  want.DeleteLine = str("dl") || str("dl1");
  want.EraseChars = str("ech");
  want.AutoMargin = flag("am");
  want.NewlineGlitch = flag("xenl");
  return want;
}

// Renders Caps as the colour count followed by sixteen 0/1 digits in a fixed order. A mismatch in
// the comparison then shows the differing position. Both sides go through this same function, so
// the order always matches.
std::string describe(const Caps& c) {
  std::string s = std::to_string(c.Colors) + " ";
  for (bool b : {c.Found, c.TrueColor, c.Bold, c.Faint, c.Italic, c.Underline, c.Reverse,
                 c.CursorAddress, c.ColumnAddress, c.CursorVisibility, c.Rep, c.InsertLine,
                 c.DeleteLine, c.EraseChars, c.AutoMargin, c.NewlineGlitch}) {
    s += b ? '1' : '0';
  }
  return s;
}

// The entries the other tests name, and every twentieth of the rest.
std::vector<fs::path> sampleEntries() {
  // Collects regular files two levels deep under every existing root, whatever the subdirectory
  // naming. Names with a single quote are skipped because infocmp receives the name inside single
  // quotes.
  std::vector<fs::path> all;
  for (const char* root : SystemRoots) {
    if (!fs::is_directory(root)) {
      continue;
    }
    for (const auto& letter : fs::directory_iterator(root)) {
      if (!letter.is_directory()) {
        continue;
      }
      for (const auto& e : fs::directory_iterator(letter.path())) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.find('\'') == std::string::npos) {
          all.push_back(e.path());
        }
      }
    }
  }
  // Sorting makes the every-twentieth pick independent of directory iteration order.
  std::sort(all.begin(), all.end());
  std::vector<fs::path> sample;
  // Takes indices 0, 20, 40 and so on: 1000 files give 50 samples.
  for (std::size_t i = 0; i < all.size(); i += 20) {
    sample.push_back(all[i]);
  }
  // Appended after the sample, so a named entry that was also sampled is simply checked twice.
  for (const char* name : {"xterm", "xterm-256color", "screen", "screen-256color", "tmux-256color",
                           "linux", "vt100", "vt220", "alacritty", "xterm-direct", "dumb"}) {
    if (const auto path = systemEntry(name)) {
      sample.push_back(*path);
    }
  }
  return sample;
}

TEST(TerminfoAgreementTest, SameCapabilitiesAsInfocmp) {
  const auto sample = sampleEntries();
  // More than 50 is required so that a system with few or no entries fails instead of passing with
  // nothing compared.
  ASSERT_GT(sample.size(), 50u);
  for (const fs::path& path : sample) {
    // The raw bytes go straight to the parser, bypassing the directory search.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The entry lives at root/subdirectory/name, so its grandparent is the directory passed to
    // infocmp -A.
    const Caps want = capsFromInfocmp(
        infocmp(path.parent_path().parent_path().string(), path.filename().string()));
    // An empty listing means infocmp failed, and comparing against it would be meaningless, so the
    // test stops here.
    ASSERT_TRUE(want.Found) << "infocmp failed on " << path;
    EXPECT_EQ(describe(ParseEntry(bytes.str())), describe(want)) << path;
  }
}

}  // namespace
}  // namespace dravont::term::posix
