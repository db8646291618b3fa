// Splits a byte stream into lines for the definition reader. A line ends with
// a line feed; a carriage return right before it is dropped, a lone one is
// kept. A line may take at most MaxLineBytes bytes counted with its line feed
// (a last line without one, at most MaxLineBytes - 1). The buffer starts small
// and is replaced once by one for a line of the largest size when the input
// turns out long or a line does not fit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "parser/byte_reader.h"
#include "text/result.h"

namespace dravont::parser {

inline constexpr std::size_t MaxLineBytes = 65536;

class LineReader {
 public:
  explicit LineReader(ByteReader& in);

  // The next line without its ending, valid until the next call; nothing at
  // the end of the stream; an error when reading fails or a line is too long.
  text::Result<std::optional<std::string_view>> Next();

 private:
  std::size_t readBytes() const;
  void makeRoom();
  void grow();
  void movePendingTo(char* to);

  ByteReader& in_;
  std::unique_ptr<char[]> buf_;
  std::size_t size_;          // bytes in buf_
  std::size_t start_ = 0;     // first byte of the pending line
  std::size_t end_ = 0;       // end of the bytes read so far
  std::size_t searched_ = 0;  // bytes before this offset hold no line feed
  bool eof_ = false;
};

}  // namespace dravont::parser
