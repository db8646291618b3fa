#include "term/posix/system.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace dravont::term::posix {

namespace {

std::string errnoText(std::string_view op, const std::string& path, int err) {
  return std::string(op) + " " + path + ": " + std::strerror(err);
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};

  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A number another user cannot predict, so cannot plant a file or link under
// the name first: from the kernel's random source, the C++ library's only if
// that is missing.
std::uint64_t unguessableNumber() {
  std::uint64_t n = 0;
  ssize_t got = -1;
  do {
    got = ::getrandom(&n, sizeof n, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof n)) {
    std::random_device device;
    n = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }
  return n;
}

}  // namespace

std::optional<std::string> LookPathIn(std::string_view name, std::string_view path) {
  if (name.empty()) {
    return std::nullopt;
  }
  if (name.find('/') != std::string_view::npos) {
    std::string candidate(name);
    return isExecutableFile(candidate) ? std::optional(candidate) : std::nullopt;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    // An empty entry means the current directory.
    const std::string_view dir = end > start ? path.substr(start, end - start) : ".";
    std::string candidate;
    candidate.append(dir).append("/").append(name);
    if (isExecutableFile(candidate)) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::string PosixSystem::Getenv(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::optional<std::string> PosixSystem::LookPath(std::string_view name) const {
  return LookPathIn(name, Getenv("PATH"));
}

text::Result<std::string> PosixSystem::CreateTemp(std::string_view dir, std::string_view prefix,
                                                  std::string_view suffix) {
  int lastErr = 0;
  std::string path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Built by appending: GCC 12 warns falsely about chained concatenation here.
    path.assign(dir);
    path.append("/").append(prefix).append(std::to_string(unguessableNumber())).append(suffix);
    // O_EXCL makes the name ours alone; O_NOFOLLOW refuses a planted link.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    lastErr = errno;
    if (lastErr != EEXIST) {
      break;
    }
  }
  return text::Error{errnoText("open", path, lastErr)};
}

text::Result<text::Ok> PosixSystem::WriteFile(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return text::Error{errnoText("open", path, errno)};
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int err = errno;
      ::close(fd);
      return text::Error{errnoText("write", path, err)};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    return text::Error{errnoText("close", path, errno)};
  }
  return text::Ok{};
}

text::Result<std::string> PosixSystem::ReadFile(const std::string& path) {
  // An editor may have left a link, a FIFO or a device in the file's place:
  // reading /dev/zero or an unwritten FIFO would never end. Only a regular
  // file is read; O_NONBLOCK keeps the open itself from waiting on a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return text::Error{errnoText("open", path, errno)};
  }

  struct stat st {};

  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return text::Error{"read " + path + ": not a regular file"};
  }
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int err = errno;
      ::close(fd);
      return text::Error{errnoText("read", path, err)};
    }
    if (n == 0) {
      break;
    }
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

void PosixSystem::RemoveFile(const std::string& path) {
  ::unlink(path.c_str());
}

}  // namespace dravont::term::posix
