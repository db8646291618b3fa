#include "parser/line_reader.h"

#include <algorithm>
#include <cstring>

namespace dravont::parser {

namespace {

constexpr std::size_t initialBufferBytes = 4096;

}  // namespace

LineReader::LineReader(ByteReader& in) : in_(in), buf_(initialBufferBytes, '\0') {}

text::Result<std::optional<std::string_view>> LineReader::Next() {
  for (;;) {
    const char* base = buf_.data();
    const void* lf = std::memchr(base + searched_, '\n', end_ - searched_);
    if (lf != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      std::string_view line(base + start_, at - start_);
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      }
      start_ = searched_ = at + 1;
      return std::optional<std::string_view>(line);
    }
    searched_ = end_;
    if (eof_) {
      if (start_ == end_) {
        return std::optional<std::string_view>();
      }
      std::string_view line(base + start_, end_ - start_);
      start_ = searched_ = end_;
      return std::optional<std::string_view>(line);
    }
    if (!makeRoom()) {
      return text::Error{
          "definition line too long: a line may hold at most 65536 bytes (token "
          "too long)"};
    }
    const text::Result<std::size_t> got = in_.Read(buf_.data() + end_, buf_.size() - end_);
    if (!got) {
      return text::Error{got.error()};
    }
    eof_ = *got == 0;
    end_ += *got;
  }
}

// Moves the pending line to the front and grows the buffer when it is full;
// false when the pending line already fills the largest buffer.
bool LineReader::makeRoom() {
  if (start_ > 0) {
    std::memmove(buf_.data(), buf_.data() + start_, end_ - start_);
    end_ -= start_;
    searched_ -= start_;
    start_ = 0;
  }
  if (end_ < buf_.size()) {
    return true;
  }
  if (buf_.size() >= MaxLineBytes) {
    return false;
  }
  buf_.resize(std::min(buf_.size() * 2, MaxLineBytes));
  return true;
}

}  // namespace dravont::parser
