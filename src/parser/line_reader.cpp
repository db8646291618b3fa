#include "parser/line_reader.h"

#include <cstring>

namespace dravont::parser {

namespace {

// A short definition is read whole into a buffer that the heap gives from
// memory the program goes on to use, not a fresh mapping of its own.
constexpr std::size_t firstBytes = 4 * 1024;
// A long one is read in large pieces, so a pipe is drained in few reads: room
// for one line of the largest size and a full read after it.
constexpr std::size_t fullBytes = 2 * MaxLineBytes;

text::Error tooLong() {
  return text::Error{
      "definition line too long: a line may hold at most 65536 bytes (token "
      "too long)"};
}

}  // namespace

// Left uninitialised, so that a short definition touches one page of it.
LineReader::LineReader(ByteReader& in)
    : in_(in), buf_(std::make_unique_for_overwrite<char[]>(firstBytes)), size_(firstBytes) {}

text::Result<std::optional<std::string_view>> LineReader::Next() {
  for (;;) {
    const char* base = buf_.get();
    const void* lf = std::memchr(base + searched_, '\n', end_ - searched_);
    if (lf != nullptr) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      // The line with its line feed must fit in MaxLineBytes.
      if (at - start_ >= MaxLineBytes) {
        return tooLong();
      }
      std::string_view line(base + start_, at - start_);
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
      }
      start_ = searched_ = at + 1;
      return std::optional<std::string_view>(line);
    }
    searched_ = end_;
    // A pending line of MaxLineBytes has no room left for its line feed.
    if (end_ - start_ >= MaxLineBytes) {
      return tooLong();
    }
    if (eof_) {
      if (start_ == end_) {
        return std::optional<std::string_view>();
      }
      std::string_view line(base + start_, end_ - start_);
      start_ = searched_ = end_;
      return std::optional<std::string_view>(line);
    }
    makeRoom();
    const std::size_t want = readBytes();
    const text::Result<std::size_t> got = in_.Read(buf_.get() + end_, want);
    if (!got) {
      return text::Error{got.error()};
    }
    eof_ = *got == 0;
    end_ += *got;
    // A read that filled what it asked for: the input is long.
    if (*got == want && size_ < fullBytes) {
      grow();
    }
  }
}

std::size_t LineReader::readBytes() const {
  return size_ / 2;
}

// Moves the pending line (shorter than MaxLineBytes) to the front when a full
// read would not fit after it, and takes the large buffer when it still would
// not.
void LineReader::makeRoom() {
  if (end_ + readBytes() <= size_) {
    return;
  }
  movePendingTo(buf_.get());
  if (end_ + readBytes() > size_) {
    grow();
  }
}

// Takes the large buffer, with the pending bytes at its front.
void LineReader::grow() {
  auto bigger = std::make_unique_for_overwrite<char[]>(fullBytes);
  movePendingTo(bigger.get());
  buf_ = std::move(bigger);
  size_ = fullBytes;
}

// Puts the pending bytes at the front of `to` (this buffer or a new one).
void LineReader::movePendingTo(char* to) {
  std::memmove(to, buf_.get() + start_, end_ - start_);
  end_ -= start_;
  searched_ -= start_;
  start_ = 0;
}

}  // namespace dravont::parser
