/*
 * Checks the key decoder from outside: byte chunks go through Feed one after another, an optional
 * Timeout call stands for the Escape delay running out, and the resulting keys are compared by
 * name, text, kind and flags. Tables of cases cover the forms terminals send for each key, keys
 * split across reads, sequences cut off or unknown, invalid UTF-8 and bracketed paste. Each case
 * gets its own decoder, so bytes left pending by one case cannot join the next, and Timeout is
 * only meaningful after the Feed calls that left an Escape waiting.
 */
#include "term/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravont::term {
namespace {

// The names of the keys decoded from `chunks`, fed one after another, with
// the Escape delay running out at the end when `timeout` is set.
std::vector<std::string> names(const std::vector<std::string>& chunks, bool timeout = true) {
  // A fresh decoder per call, so a lone Escape or half a sequence left pending by one case can
  // never combine with the first bytes of another.
  KeyDecoder decoder;
  std::vector<std::string> out;
  for (const auto& chunk : chunks) {
    // Feed may return none, one or several keys per chunk; bytes that may still begin a longer key
    // stay in the decoder until a later chunk or Timeout settles them.
    for (const auto& key : decoder.Feed(chunk)) {
      out.push_back(key.Name);
    }
  }
  // Timeout flushes what is still pending: {"\x1b"} gives ["esc"] with it and [] without, as
  // EscapeWaitsForTheDelay checks.
  if (timeout) {
    for (const auto& key : decoder.Timeout()) {
      out.push_back(key.Name);
    }
  }
  return out;
}

using Names = std::vector<std::string>;

// Shared shape of the table-driven tests: a label for failure messages, the reads in order, and
// the names expected after the delay has run out.
struct Case {
  const char* What;
  std::vector<std::string> Chunks;
  Names Want;
};

TEST(KeyDecoderTest, NamesEveryKeyTheFormUses) {
  const std::vector<Case> cases = {
      {"printable characters", {"a x"}, {"a", " ", "x"}},
      {"utf-8 characters", {"ñ€😀"}, {"ñ", "€", "😀"}},
      {"enter as CR and LF", {"\r\n"}, {"enter", "enter"}},
      {"tab, backspace, ctrl+h", {"\t\x7f\x08"}, {"tab", "backspace", "ctrl+h"}},
      {"control letters",
       {"\x01\x03\x05\x06\x1a"},
       {"ctrl+a", "ctrl+c", "ctrl+e", "ctrl+f", "ctrl+z"}},
      {"control punctuation",
       {std::string("\x00\x1c\x1d\x1e\x1f", 5)},
       {"ctrl+@", "ctrl+\\", "ctrl+]", "ctrl+^", "ctrl+_"}},
      {"xterm arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {"up", "down", "right", "left"}},
      {"application arrows", {"\x1bOA\x1bOD"}, {"up", "left"}},
      {"home and end forms",
       {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
       {"home", "end", "home", "end", "home", "end", "home", "end"}},
      {"editing keys", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {"insert", "delete", "pgup", "pgdown"}},
      {"shift+tab", {"\x1b[Z"}, {"shift+tab"}},
      {"f1-f4 in SS3 and CSI forms",
       {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[P"},
       {"f1", "f2", "f3", "f4", "f1"}},
      {"vt220 function keys",
       {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[24~\x1b[25~\x1b[34~"},
       {"f1", "f5", "f6", "f10", "f12", "f13", "f20"}},
      {"linux console f1-f5", {"\x1b[[A\x1b[[E"}, {"f1", "f5"}},
      {"xterm modifiers",
       {"\x1b[1;5D\x1b[1;5C\x1b[1;2D\x1b[1;6D\x1b[1;3D\x1b[1;5H\x1b[1;5F"},
       {"ctrl+left", "ctrl+right", "shift+left", "ctrl+shift+left", "alt+left", "ctrl+home",
        "ctrl+end"}},
      {"modifiers on tilde keys",
       {"\x1b[3;3~\x1b[3;5~\x1b[1;2P\x1b[15;2~"},
       {"alt+delete", "ctrl+delete", "shift+f1", "shift+f5"}},
      {"rxvt shifted and ctrl keys",
       {"\x1b[a\x1b[d\x1bOc\x1b[3$\x1b[3^\x1b[3@"},
       {"shift+up", "shift+left", "ctrl+right", "shift+delete", "ctrl+delete",
        "ctrl+shift+delete"}},
      {"alt with characters",
       {"\x1b"
        "b\x1b<\x1b\x7f\x1b\x1b"
        "f"},
       {"alt+b", "alt+<", "alt+backspace", "esc", "alt+f"}},
      {"alt with a utf-8 character", {"\x1b\xc3\xb1"}, {"alt+ñ"}},
      {"alt with an escape sequence", {"\x1b\x1b[D"}, {"alt+left"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(c.Chunks), c.Want) << c.What;
  }
}

// Each case splits one key at a different point and expects exactly one name, so a partial read
// that yielded a key early, or the same key twice, fails.
TEST(KeyDecoderTest, KeysSplitAcrossReadsDecodeOnce) {
  const std::vector<Case> cases = {
      {"arrow in three reads", {"\x1b", "[", "D"}, {"left"}},
      {"modified arrow split in the parameters", {"\x1b[1;", "5C"}, {"ctrl+right"}},
      {"utf-8 split byte by byte", {"\xf0", "\x9f", "\x98", "\x80"}, {"😀"}},
      {"alt+character split after Escape", {"\x1b", "b"}, {"alt+b"}},
      {"function key split", {"\x1b[1", "5~"}, {"f5"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(c.Chunks), c.Want) << c.What;
  }
}

// Feed alone never reports a lone Escape, since more bytes could follow; Pending tells the caller
// to start the delay, and Timeout turns the Escape into esc and clears it.
TEST(KeyDecoderTest, EscapeWaitsForTheDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_TRUE(decoder.Pending());
  const auto keys = decoder.Timeout();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Name, "esc");
  EXPECT_FALSE(decoder.Pending());

  // Without the timeout the Escape yields nothing; two Escapes in one read or in two reads give
  // two esc keys, not alt+esc, and a key read before a pending Escape is delivered at once.
  EXPECT_EQ(names({"\x1b"}, false), Names{});
  EXPECT_EQ(names({"\x1b\x1b"}), (Names{"esc", "esc"}));
  EXPECT_EQ(names({"\x1b", "\x1b"}), (Names{"esc", "esc"}));
  EXPECT_EQ(names({"x\x1b"}, false), Names{"x"});
}

// When the delay runs out inside a sequence, an introducer with nothing after it becomes alt of
// its second byte, a sequence that already had parameters is discarded, and an incomplete UTF-8
// lead byte becomes U+FFFD.
TEST(KeyDecoderTest, DelayRunningOutMidSequence) {
  const std::vector<Case> cases = {
      {"bare ESC [ is alt+[", {"\x1b["}, {"alt+["}},
      {"bare ESC O is alt+O", {"\x1bO"}, {"alt+O"}},
      {"a cut-off sequence is dropped", {"\x1b[1;5"}, {}},
      {"a cut-off character is U+FFFD", {"\xc3"}, {"\xef\xbf\xbd"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(c.Chunks), c.Want) << c.What;
  }
}

// Each sequence is consumed up to its end so none of its bytes leak as typed keys: the X10 report
// owns the three bytes after ESC [ M, leaving only x, and a control byte breaks off a sequence and
// is then decoded as its own key.
TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  const std::vector<Case> cases = {
      {"unknown final", {"a\x1b[5zb"}, {"a", "b"}},
      {"cursor-position report", {"\x1b[12;40R"}, {}},
      {"focus in and out", {"\x1b[I\x1b[O"}, {}},
      {"SGR mouse report", {"\x1b[<0;10;5M\x1b[<0;10;5m"}, {}},
      {"X10 mouse report", {"\x1b[M !!x"}, {"x"}},
      {"private reply", {"\x1b[?2026;2$y"}, {}},
      {"unknown tilde number", {"\x1b[99~"}, {}},
      {"sequence broken by a control byte", {"\x1b[1;\rx"}, {"enter", "x"}},
      {"paste end without a start", {"\x1b[201~q"}, {"q"}},
      {"C1 control encoded as UTF-8", {"\xc2\x9bq"}, {"q"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names(c.Chunks), c.Want) << c.What;
  }
}

// Bad bytes become U+FFFD one at a time, and the byte that broke a sequence is decoded again on
// its own, so "\xc3(" gives U+FFFD then "("; after Escape a bad byte gives esc and then U+FFFD,
// not an alt key.
TEST(KeyDecoderTest, InvalidUtf8IsReplacementNeverAlt) {
  const std::string fffd = "\xef\xbf\xbd";
  EXPECT_EQ(names({"\xff"
                   "a"}),
            (Names{fffd, "a"}));
  EXPECT_EQ(names({"\xc3("}), (Names{fffd, "("}));
  EXPECT_EQ(names({"\x1b\xff"}), (Names{"esc", fffd}));
  KeyDecoder decoder;
  // A lone invalid byte comes out of Feed straight away as a Runes key rather than being held for
  // continuation bytes.
  const auto keys = decoder.Feed("\xfe");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Kind, KeyKind::Runes);
  EXPECT_EQ(keys[0].Text, fffd);
  EXPECT_FALSE(keys[0].Alt);
}

// The paste is the last key of each case; its Name wraps the text in brackets, and however the
// marks are split nothing may stay pending once the end mark is read.
TEST(KeyDecoderTest, BracketedPasteIsOneKey) {
  struct PasteCase {
    const char* What;
    std::vector<std::string> Chunks;
    std::string Text;
  };

  const std::vector<PasteCase> cases = {
      {"whole", {"\x1b[200~hola mundo\x1b[201~"}, "hola mundo"},
      {"start mark split", {"\x1b[20", "0~abc\x1b[201~"}, "abc"},
      {"end mark split", {"\x1b[200~abc\x1b[2", "01~"}, "abc"},
      {"end mark split byte by byte", {"\x1b[200~ab", "\x1b", "[", "2", "0", "1", "~"}, "ab"},
      {"escape bytes inside", {"\x1b[200~a\x1b[Db\x1b\x1b[201~"}, "a\x1b[Db\x1b"},
      {"keys around it", {"x\x1b[200~line1\rline2\x1b[201~"}, "line1\rline2"},
      {"empty", {"\x1b[200~\x1b[201~"}, ""},
  };
  // No Timeout is called here, so the paste has to be completed by Feed alone.
  for (const auto& c : cases) {
    KeyDecoder decoder;
    std::vector<KeyMsg> keys;
    for (const auto& chunk : c.Chunks) {
      for (auto& key : decoder.Feed(chunk)) {
        keys.push_back(key);
      }
    }
    ASSERT_FALSE(keys.empty()) << c.What;
    const KeyMsg& paste = keys.back();
    EXPECT_TRUE(paste.Paste) << c.What;
    EXPECT_EQ(paste.Text, c.Text) << c.What;
    EXPECT_EQ(paste.Name, "[" + c.Text + "]") << c.What;
    EXPECT_FALSE(decoder.Pending()) << c.What;
  }
}

// Inside a paste an Escape is not a pending key: Pending stays false, so a caller never starts the
// delay, and Timeout returns nothing instead of cutting the paste; the end mark completed in the
// next read closes it, and the byte after it is an ordinary key.
TEST(KeyDecoderTest, PasteIsNotCutByTheEscapeDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[200~abc\x1b").empty());
  EXPECT_FALSE(decoder.Pending());
  EXPECT_TRUE(decoder.Timeout().empty());
  const auto keys = decoder.Feed("[201~z");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Text, "abc");
  EXPECT_EQ(keys[1].Name, "z");
}

// A named key carries its modifier as a flag and has empty Text, while a character is a Runes key
// with its UTF-8 in Text; Escape before a character sets Alt on that character instead of
// producing a separate esc.
TEST(KeyDecoderTest, KeyKindsAndFlags) {
  KeyDecoder decoder;
  const auto keys = decoder.Feed(
      "a\x1b[1;3C\x1b"
      "b");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].Kind, KeyKind::Runes);
  EXPECT_EQ(keys[0].Text, "a");
  EXPECT_EQ(keys[1].Kind, KeyKind::Named);
  EXPECT_TRUE(keys[1].Alt);
  EXPECT_TRUE(keys[1].Text.empty());
  EXPECT_EQ(keys[2].Kind, KeyKind::Runes);
  EXPECT_TRUE(keys[2].Alt);
  EXPECT_EQ(keys[2].Text, "b");
}

}  // namespace
}  // namespace dravont::term
