// Where a form definition's bytes come from. The reader asks a ByteReader for
// bytes until it reports the end; a file descriptor serves the real program,
// a string serves tests and fuzzing. Read failures come back as messages that
// name the operation, the path and the system's reason ("read /x: Is a
// directory"), ready to show to a person.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "text/result.h"

namespace dravont::parser {

class ByteReader {
 public:
  virtual ~ByteReader() = default;

  // Fills up to `n` bytes of `buf`; returns how many, 0 at the end, or the error.
  virtual text::Result<std::size_t> Read(char* buf, std::size_t n) = 0;
};

// Reads an open file descriptor, named `path` in error messages.
class FdReader final : public ByteReader {
 public:
  // Borrows `fd` when `owned` is false; closes it on destruction otherwise.
  FdReader(int fd, std::string path, bool owned = false);
  ~FdReader() override;
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  // Reads with read(2), retrying interrupted calls; errors read "read PATH: REASON".
  text::Result<std::size_t> Read(char* buf, std::size_t n) override;

 private:
  int fd_;
  std::string path_;
  bool owned_;
};

// Opens `path` for reading; the error reads "open PATH: REASON". A directory
// opens, and its first read fails.
text::Result<std::unique_ptr<FdReader>> OpenFileReader(const std::string& path);

// Hands out the bytes of a string, at most `chunk` bytes per call so tests can
// exercise lines that straddle reads.
class StringReader final : public ByteReader {
 public:
  // `chunk` 0 means no limit per call.
  explicit StringReader(std::string data, std::size_t chunk = 0);

  // Never fails.
  text::Result<std::size_t> Read(char* buf, std::size_t n) override;

 private:
  std::string data_;
  std::size_t pos_ = 0;
  std::size_t chunk_;
};

}  // namespace dravont::parser
