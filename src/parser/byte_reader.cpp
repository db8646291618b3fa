#include "parser/byte_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace dravont::parser {

namespace {

constexpr int pipeBytes = 1 << 20;

text::Error systemError(std::string_view op, std::string_view path, int err) {
  std::string msg(op);
  msg += ' ';
  msg += path;
  msg += ": ";
  msg += std::generic_category().message(err);
  return text::Error{std::move(msg)};
}

}  // namespace

FdReader::FdReader(int fd, std::string path, bool owned)
    : fd_(fd), path_(std::move(path)), owned_(owned) {
  // A pipe holds 64 KiB unless asked for more; the writer then stops after
  // every 64 KiB until this side has read them, and on a busy machine each of
  // those stops can wait for the scheduler. A larger pipe lets the writer run
  // ahead. Where the system refuses, the pipe works as before.
  struct stat st {};

  if (::fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) {
    ::fcntl(fd_, F_SETPIPE_SZ, pipeBytes);
  }
}

FdReader::~FdReader() {
  if (owned_) {
    ::close(fd_);
  }
}

text::Result<std::size_t> FdReader::Read(char* buf, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, buf, n);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      return systemError("read", path_, errno);
    }
  }
}

text::Result<std::unique_ptr<FdReader>> OpenFileReader(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return systemError("open", path, errno);
  }
  return std::make_unique<FdReader>(fd, path, true);
}

StringReader::StringReader(std::string data, std::size_t chunk)
    : data_(std::move(data)), chunk_(chunk) {}

text::Result<std::size_t> StringReader::Read(char* buf, std::size_t n) {
  std::size_t take = std::min(n, data_.size() - pos_);
  if (chunk_ > 0) {
    take = std::min(take, chunk_);
  }
  std::memcpy(buf, data_.data() + pos_, take);
  pos_ += take;
  return take;
}

}  // namespace dravont::parser
