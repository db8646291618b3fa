// The terminfo reader over the entries Debian ships (ncurses-base and
// ncurses-term), and what the form makes of each.
#include "term/posix/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "term/colour.h"

namespace dravont::term::posix {
namespace {

namespace fs = std::filesystem;
using style::Attrs;
using style::Profile;

// The expected attributes for the VT100 entries: bold, underline and reverse only.
constexpr Attrs Vt100Attrs = style::AttrBold | style::AttrUnderline | style::AttrReverse;
// Every attribute but italic, expected for screen and linux.
constexpr Attrs NoItalic = style::AllAttrs & ~style::AttrItalic;

// Reads the installed system entries, so the test depends on those entries being present.
TEST(TerminfoTest, RealEntries) {
  struct Case {
    const char* Term;
    int Colors;
    bool CursorAddress;
    Profile WantProfile;
    Attrs WantAttrs;
  } cases[] = {
      {"xterm", 8, true, Profile::Ansi8, style::AllAttrs},
      {"xterm-256color", 256, true, Profile::Ansi256, style::AllAttrs},
      {"screen", 8, true, Profile::Ansi8, NoItalic},
      {"screen-256color", 256, true, Profile::Ansi256, NoItalic},
      {"tmux-256color", 256, true, Profile::Ansi256, style::AllAttrs},
      {"linux", 8, true, Profile::Ansi8, NoItalic},
      {"vt100", 0, true, Profile::NoColor, Vt100Attrs},
      {"vt220", 0, true, Profile::NoColor, Vt100Attrs},
      {"alacritty", 256, true, Profile::Ansi256, style::AllAttrs},
      {"xterm-direct", 16777216, true, Profile::TrueColor, style::AllAttrs},
      {"dumb", 0, false, Profile::NoColor, 0},
  };

  for (const auto& c : cases) {
    const Caps caps = ReadCaps(c.Term);
    ASSERT_TRUE(caps.Found) << c.Term;
    EXPECT_EQ(caps.Colors, c.Colors) << c.Term;
    EXPECT_EQ(caps.CursorAddress, c.CursorAddress) << c.Term;
    EXPECT_EQ(ProfileFor(caps, c.Term, ""), c.WantProfile) << c.Term;
    EXPECT_EQ(AttrsFor(caps, c.Term), c.WantAttrs) << c.Term;
    // Plain mode is expected exactly when cursor addressing is missing, which among these cases is
    // only dumb.
    EXPECT_EQ(NeedsPlainMode(c.Term, caps), !c.CursorAddress) << c.Term;
  }
}

// What the frame writer may use: xterm has every editing operation, screen
// lacks rep and ech, the VT100 cannot insert or delete lines.
TEST(TerminfoTest, EditingOperations) {
  const Caps xterm = ReadCaps("xterm-256color");
  EXPECT_TRUE(xterm.Rep && xterm.InsertLine && xterm.DeleteLine && xterm.EraseChars &&
              xterm.ColumnAddress && xterm.AutoMargin && xterm.NewlineGlitch &&
              xterm.CursorVisibility);
  const Caps screen = ReadCaps("screen");
  EXPECT_FALSE(screen.Rep);
  EXPECT_FALSE(screen.EraseChars);
  EXPECT_TRUE(screen.InsertLine && screen.DeleteLine);
  const Caps vt100 = ReadCaps("vt100");
  EXPECT_FALSE(vt100.InsertLine || vt100.DeleteLine || vt100.ColumnAddress);

  // What the frame writer is told it may use.
  EXPECT_TRUE(RenderingFor(xterm, false).Rep && RenderingFor(xterm, false).InsertDeleteLine);
  EXPECT_FALSE(RenderingFor(screen, false).Rep);
  EXPECT_TRUE(RenderingFor(screen, false).InsertDeleteLine);
  EXPECT_FALSE(RenderingFor(vt100, false).Rep || RenderingFor(vt100, false).InsertDeleteLine ||
               RenderingFor(vt100, false).ColumnAddress);
  EXPECT_FALSE(RenderingFor(screen, false).EraseChars);
  // With no entry at all, the expected options keep line insertion and deletion but not rep.
  const RendererOptions unknown = RenderingFor(ReadCaps("nosuchterm-dravont"), false);
  EXPECT_FALSE(unknown.Rep);
  EXPECT_TRUE(unknown.InsertDeleteLine);
  EXPECT_FALSE(RenderingFor(xterm, true).Rep);  // inside tmux
}

// An empty name and an unknown name both report no entry and zero colours. The unknown one is
// still expected to get 16 colours and the full-screen mode rather than the weakest fallback.
TEST(TerminfoTest, NoEntryFallsBackToTheName) {
  for (const char* term : {"", "nosuchterm-dravont"}) {
    const Caps caps = ReadCaps(term);
    EXPECT_FALSE(caps.Found) << term;
    EXPECT_EQ(caps.Colors, 0) << term;
  }
  const Caps unknown = ReadCaps("nosuchterm-dravont");
  EXPECT_EQ(ProfileFor(unknown, "nosuchterm-dravont", ""), Profile::Ansi16);
  EXPECT_FALSE(NeedsPlainMode("nosuchterm-dravont", unknown));
}

// The system's compiled entry for `name`, wherever this system keeps them.
std::optional<fs::path> systemEntry(const std::string& name) {
  // Same four roots and letter-subdirectory layout as the search test's list.
  for (const char* dir :
       {"/etc/terminfo", "/lib/terminfo", "/usr/lib/terminfo", "/usr/share/terminfo"}) {
    const fs::path path = fs::path(dir) / name.substr(0, 1) / name;
    if (fs::exists(path)) {
      return path;
    }
  }
  return std::nullopt;
}

// A private entry under another name, found through TERMINFO as the
// terminal libraries find it.
TEST(TerminfoTest, TerminfoVariableIsHonoured) {
  const auto vt100 = systemEntry("vt100");
  ASSERT_TRUE(vt100.has_value());
  // A per-process directory with the letter layout, so the copy is found as z/zz-dravont-mono.
  const fs::path dir = fs::temp_directory_path() / ("dravont-terminfo-" + std::to_string(getpid()));
  fs::create_directories(dir / "z");
  fs::copy_file(*vt100, dir / "z" / "zz-dravont-mono", fs::copy_options::overwrite_existing);
  // The old value is copied into a string before setenv, since setenv may invalidate the pointer
  // getenv returned.
  const char* saved = std::getenv("TERMINFO");
  const std::optional<std::string> before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("TERMINFO", dir.c_str(), 1);

  const Caps caps = ReadCaps("zz-dravont-mono");

  // TERMINFO is restored and the directory removed before the expectations, so later tests see the
  // original environment.
  if (before) {
    ::setenv("TERMINFO", before->c_str(), 1);
  } else {
    ::unsetenv("TERMINFO");
  }
  fs::remove_all(dir);
  EXPECT_TRUE(caps.Found);
  // Reverse present with no colours matches the vt100 copy, showing that the file under the new
  // name was the one read.
  EXPECT_TRUE(caps.Reverse);
  EXPECT_EQ(caps.Colors, 0);
}

}  // namespace
}  // namespace dravont::term::posix
