#include "term/key_decoder.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

#include "term/key_table.h"
#include "text/utf8.h"

namespace dravont::term {

namespace {

constexpr char Esc = '\x1b';
// ESC [ 201 ~ : the terminal's mark for the end of a bracketed paste.
constexpr std::string_view PasteEnd = "\x1b[201~";
// Longer sequences than this are garbage, not a key still arriving.
constexpr std::size_t MaxSequence = 64;

using keys::controlKey;
using keys::LetterKey;
using keys::modKey;
using keys::Mods;
using keys::modsFromParam;
using keys::tildeName;

enum class Status { Key, Drop, Incomplete, PasteStart };

// What the bytes at the front of the buffer turned out to be.
struct Step {
  Status St = Status::Drop;
  std::size_t Size = 0;
  KeyMsg Key;
  bool Invalid = false;  // an undecodable byte, shown as U+FFFD
};

Step keyStep(KeyMsg key, std::size_t size) {
  Step step;
  step.St = Status::Key;
  step.Size = size;
  step.Key = std::move(key);
  return step;
}

Step statusStep(Status st, std::size_t size) {
  Step step;
  step.St = st;
  step.Size = size;
  return step;
}

// Bytes a UTF-8 sequence needs, judged by its first byte; 0 when it cannot start one.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) {
    return 2;
  }
  if (lead >= 0xe0 && lead <= 0xef) {
    return 3;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    return 4;
  }
  return 0;
}

bool validSecond(unsigned char lead, unsigned char b) {
  switch (lead) {
    case 0xe0:
      return b >= 0xa0 && b <= 0xbf;
    case 0xed:
      return b >= 0x80 && b <= 0x9f;
    case 0xf0:
      return b >= 0x90 && b <= 0xbf;
    case 0xf4:
      return b >= 0x80 && b <= 0x8f;
    default:
      return b >= 0x80 && b <= 0xbf;
  }
}

// True when `s` is the valid beginning of a character whose rest has not arrived.
bool truncatedUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t need = utf8Length(lead);
  if (need == 0 || s.size() >= need) {
    return false;
  }
  for (std::size_t i = 1; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (i == 1 ? !validSecond(lead, b) : (b < 0x80 || b > 0xbf)) {
      return false;
    }
  }
  return true;
}

// A key that does not start with Escape.
Step plainStep(std::string_view s, bool final) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x20 || b == 0x7f) {
    return keyStep(controlKey(b), 1);
  }
  if (b < 0x80) {
    return keyStep(RunesKey(std::string(1, static_cast<char>(b))), 1);
  }
  if (!final && truncatedUtf8(s)) {
    return statusStep(Status::Incomplete, 0);
  }
  const text::Decoded decoded = text::DecodeRune(s);
  if (!decoded.Valid) {
    Step step = keyStep(RunesKey(text::EncodeRune(text::ReplacementChar)), 1);
    step.Invalid = true;
    return step;
  }
  if (decoded.Rune < 0xa0) {
    return statusStep(Status::Drop, decoded.Size);  // C1 controls are not typed text
  }
  return keyStep(RunesKey(std::string(s.substr(0, decoded.Size))), decoded.Size);
}

struct Params {
  std::array<int, 4> Values{};
  std::size_t Count = 0;
  bool Ok = true;
};

// Decimal parameters separated by ';'; an empty one is 0 (the default).
Params parseParams(std::string_view raw) {
  Params params;
  if (raw.empty()) {
    return params;
  }
  std::size_t start = 0;
  while (params.Ok) {
    std::size_t end = raw.find(';', start);
    if (end == std::string_view::npos) {
      end = raw.size();
    }
    if (params.Count == params.Values.size()) {
      params.Ok = false;
      break;
    }
    int value = 0;
    const char* first = raw.data() + start;
    const char* last = raw.data() + end;
    if (first != last) {
      const auto [ptr, ec] = std::from_chars(first, last, value);
      params.Ok = ec == std::errc() && ptr == last;
    }
    params.Values[params.Count++] = value;
    if (end == raw.size()) {
      break;
    }
    start = end + 1;
  }
  return params;
}

// A complete CSI sequence of `size` bytes: its key, or Drop when it names none.
Step interpretCsi(std::string_view raw, char final, std::size_t size) {
  if (!raw.empty() && (raw[0] < '0' || raw[0] > ';')) {
    return statusStep(Status::Drop, size);  // private marker: a report, not a key
  }
  const Params params = parseParams(raw);
  if (!params.Ok) {
    return statusStep(Status::Drop, size);
  }
  const int first = params.Count > 0 ? params.Values[0] : 0;
  const int second = params.Count > 1 ? params.Values[1] : 0;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (final == '~' && first == 200) {
      return statusStep(Status::PasteStart, size);
    }
    const auto name = tildeName(first);
    if (!name) {
      return statusStep(Status::Drop, size);
    }
    Mods mods = modsFromParam(second);
    mods.Shift = mods.Shift || final == '$' || final == '@';
    mods.Ctrl = mods.Ctrl || final == '^' || final == '@';
    return keyStep(modKey(*name, mods), size);
  }
  const LetterKey* letter = keys::csiLetter(final);
  if (letter == nullptr || first > 1) {
    return statusStep(Status::Drop, size);  // includes cursor-position reports (CSI r;c R)
  }
  Mods mods = modsFromParam(second);
  mods.Shift = mods.Shift || letter->Base.Shift;
  return keyStep(modKey(letter->Name, mods), size);
}

bool isParamByte(char c) {
  return c >= 0x30 && c <= 0x3f;
}

bool isIntermediateByte(char c) {
  return c >= 0x20 && c <= 0x2f;
}

bool isFinalByte(char c) {
  return c >= 0x40 && c <= 0x7e;
}

// `s` starts with ESC [.
Step csiStep(std::string_view s) {
  std::size_t i = 2;
  if (i >= s.size()) {
    return statusStep(Status::Incomplete, 0);
  }
  if (s[i] == '[') {  // Linux console: ESC [ [ A .. E are f1 .. f5
    if (i + 1 >= s.size()) {
      return statusStep(Status::Incomplete, 0);
    }
    const char c = s[i + 1];
    if (c >= 'A' && c <= 'E') {
      return keyStep(NamedKey(std::string("f") + static_cast<char>('1' + (c - 'A'))), i + 2);
    }
    return statusStep(Status::Drop, i + 2);
  }
  if (s[i] == 'M') {  // X10 mouse report: ESC [ M and three raw bytes
    return s.size() < i + 4 ? statusStep(Status::Incomplete, 0) : statusStep(Status::Drop, i + 4);
  }
  // Never look past MaxSequence bytes, so where reads split cannot matter.
  s = s.substr(0, MaxSequence);
  const std::size_t paramStart = i;
  while (i < s.size() && isParamByte(s[i])) {
    ++i;
  }
  const std::string_view raw = s.substr(paramStart, i - paramStart);
  const bool privateMarker = !raw.empty() && raw[0] > ';';
  // rxvt ends shifted keys with '$', which is otherwise an intermediate byte.
  if (i < s.size() && s[i] == '$' && !privateMarker) {
    return interpretCsi(raw, '$', i + 1);
  }
  const std::size_t intermediateStart = i;
  while (i < s.size() && isIntermediateByte(s[i])) {
    ++i;
  }
  if (i >= s.size()) {
    return i == MaxSequence ? statusStep(Status::Drop, i) : statusStep(Status::Incomplete, 0);
  }
  if (!isFinalByte(s[i])) {
    return statusStep(Status::Drop, i);  // broken off by a byte that cannot be in it
  }
  if (i > intermediateStart) {
    return statusStep(Status::Drop, i + 1);
  }
  return interpretCsi(raw, s[i], i + 1);
}

// `s` starts with ESC O. Some terminals put a modifier before the final.
Step ss3Step(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    ++i;
  }
  if (i >= s.size()) {
    return statusStep(Status::Incomplete, 0);
  }
  const LetterKey* letter = keys::ss3Letter(s[i]);
  if (letter == nullptr) {
    return statusStep(Status::Drop, isFinalByte(s[i]) ? i + 1 : i);
  }
  int param = 0;
  std::from_chars(s.data() + 2, s.data() + i, param);
  Mods mods = modsFromParam(param);
  mods.Ctrl = mods.Ctrl || letter->Base.Ctrl;
  return keyStep(modKey(letter->Name, mods), i + 1);
}

KeyMsg withAlt(const KeyMsg& key) {
  if (key.Kind == KeyKind::Runes) {
    return RunesKey(key.Text, true);
  }
  return NamedKey(key.Name, true);
}

Step escapeStep(std::string_view s, bool final);

// ESC ESC ...: Alt held with a key that is itself a sequence, or two Escapes.
Step doubleEscapeStep(std::string_view s, bool final) {
  if (s.size() == 2) {
    return final ? keyStep(NamedKey("esc"), 1) : statusStep(Status::Incomplete, 0);
  }
  if (s[2] != '[' && s[2] != 'O') {
    return keyStep(NamedKey("esc"), 1);
  }
  Step inner = escapeStep(s.substr(1), final);
  if (inner.St == Status::Key && inner.Key.Kind == KeyKind::Named && !inner.Key.Alt) {
    return keyStep(withAlt(inner.Key), inner.Size + 1);
  }
  if (inner.St == Status::Drop || inner.St == Status::Incomplete) {
    inner.Size += inner.St == Status::Drop ? 1 : 0;
    return inner;
  }
  return keyStep(NamedKey("esc"), 1);
}

// `s` starts with ESC.
Step escapeStep(std::string_view s, bool final) {
  if (s.size() == 1) {
    return final ? keyStep(NamedKey("esc"), 1) : statusStep(Status::Incomplete, 0);
  }
  const char c = s[1];
  if (c == '[' || c == 'O') {
    Step step = c == '[' ? csiStep(s) : ss3Step(s);
    if (step.St != Status::Incomplete || !final) {
      return step;
    }
    // The delay ran out mid-sequence: a bare ESC [ or ESC O was Alt with that key.
    return s.size() == 2 ? keyStep(RunesKey(std::string(1, c), true), 2)
                         : statusStep(Status::Drop, s.size());
  }
  if (c == Esc) {
    return doubleEscapeStep(s, final);
  }
  Step inner = plainStep(s.substr(1), final);
  if (inner.St == Status::Incomplete) {
    return inner;
  }
  if (inner.St != Status::Key || inner.Invalid) {
    return keyStep(NamedKey("esc"), 1);
  }
  return keyStep(withAlt(inner.Key), inner.Size + 1);
}

Step nextStep(std::string_view s, bool final) {
  return s[0] == Esc ? escapeStep(s, final) : plainStep(s, final);
}

// Length of the longest end of `s` that could begin the paste's end mark.
std::size_t partialEndMark(std::string_view s) {
  for (std::size_t n = std::min(s.size(), PasteEnd.size() - 1); n > 0; --n) {
    if (s.substr(s.size() - n) == PasteEnd.substr(0, n)) {
      return n;
    }
  }
  return 0;
}

}  // namespace

std::vector<KeyMsg> KeyDecoder::Feed(std::string_view bytes) {
  buf_.append(bytes);
  std::vector<KeyMsg> keys;
  decode(false, keys);
  return keys;
}

std::vector<KeyMsg> KeyDecoder::Timeout() {
  std::vector<KeyMsg> keys;
  if (!inPaste_) {
    decode(true, keys);
  }
  return keys;
}

bool KeyDecoder::Pending() const {
  return !inPaste_ && !buf_.empty();
}

// Collects paste text until the end mark; false when the mark has not arrived.
bool KeyDecoder::decodePaste(std::vector<KeyMsg>& out) {
  const std::size_t end = buf_.find(PasteEnd);
  if (end == std::string::npos) {
    const std::size_t keep = partialEndMark(buf_);
    paste_.append(buf_, 0, buf_.size() - keep);
    buf_.erase(0, buf_.size() - keep);
    return false;
  }
  paste_.append(buf_, 0, end);
  buf_.erase(0, end + PasteEnd.size());
  out.push_back(PasteKey(std::move(paste_)));
  paste_.clear();
  inPaste_ = false;
  return true;
}

void KeyDecoder::decode(bool final, std::vector<KeyMsg>& out) {
  if (inPaste_ && !decodePaste(out)) {
    return;
  }
  std::size_t pos = 0;
  while (pos < buf_.size()) {
    Step step = nextStep(std::string_view(buf_).substr(pos), final);
    if (step.St == Status::Incomplete) {
      if (final) {
        pos = buf_.size();  // nothing more is coming to finish it
      }
      break;
    }
    pos += step.Size;
    if (step.St == Status::Key) {
      out.push_back(std::move(step.Key));
    } else if (step.St == Status::PasteStart) {
      buf_.erase(0, pos);
      pos = 0;
      inPaste_ = true;
      if (!decodePaste(out)) {
        return;
      }
    }
  }
  buf_.erase(0, pos);
}

}  // namespace dravont::term
