/*
 * Switches the keyboard into raw mode built from a saved copy of its settings, and later puts that
 * copy back, writing the mode sequences around each switch. Open must come before Enter, because
 * Enter derives raw mode from saved_ and Leave restores it. The entered_ flag makes Leave do
 * nothing after a failed Enter or a second Leave. Keyboard falls back to /dev/tty and closes only
 * a descriptor it opened itself.
 */
#include "term/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dravont::term::posix {

namespace {

// CSI ? 25 l hides the cursor; CSI ? 2004 h asks for pastes wrapped in marks.
constexpr std::string_view EnterModes = "\x1b[?25l\x1b[?2004h";

termios rawFrom(const termios& saved) {
  termios raw = saved;
  // No echo, no line editing, no signals from keys (ctrl+c, ctrl+z are keys),
  // no flow control and no translation of input or output bytes.
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // Clearing the size bits and parity, then setting CS8, passes every byte through as eight bits.
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read waits for at least one byte and uses no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// On failure `size` is left untouched, so Size keeps its 0 x 0 when both descriptors fail.
bool sizeOf(int fd, WindowSizeMsg& size) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) {
    return false;
  }
  size.Width = ws.ws_col;
  size.Height = ws.ws_row;
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A short write moves ahead; for example, 100 bytes with 60 accepted leaves 40 for the next
    // round.
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone else made the descriptor non-blocking; wait until it drains.
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, -1);
      continue;
    }
    // A write of zero or any other error stops here, and the remaining bytes are not written.
    return false;
  }
  return true;
}

Keyboard::~Keyboard() {
  if (owned_ >= 0) {
    ::close(owned_);
  }
}

text::Result<int> Keyboard::Open(int given) {
  // A given terminal is not kept in owned_, so the destructor never closes it.
  if (::isatty(given) != 0) {
    return given;
  }
  owned_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (owned_ < 0) {
    return text::Error{std::string("no se pudo abrir /dev/tty: ") + std::strerror(errno)};
  }
  return owned_;
}

text::Result<text::Ok> Terminal::Open() {
  if (::tcgetattr(inFd_, &saved_) != 0) {
    return text::Error{std::string("no se pudo leer la configuración de la terminal: ") +
                       std::strerror(errno)};
  }
  return text::Ok{};
}

text::Result<text::Ok> Terminal::Enter() {
  const termios raw = rawFrom(saved_);
  if (::tcsetattr(inFd_, TCSANOW, &raw) != 0) {
    return text::Error{std::string("no se pudo configurar la terminal: ") + std::strerror(errno)};
  }
  // Set only after the settings took effect, so a failed Enter leaves Leave nothing to undo.
  entered_ = true;
  Write(EnterModes);
  return text::Ok{};
}

void Terminal::Leave() {
  if (!entered_) {
    return;
  }
  Write(LeaveModes);
  ::tcsetattr(inFd_, TCSANOW, &saved_);
  entered_ = false;
}

void Terminal::Write(std::string_view bytes) const {
  WriteAll(outFd_, bytes);
}

WindowSizeMsg Terminal::Size() const {
  WindowSizeMsg size;
  // The screen descriptor is tried first; when it is redirected away from a terminal, the
  // keyboard's size is used.
  if (!sizeOf(outFd_, size)) {
    sizeOf(inFd_, size);
  }
  return size;
}

bool Terminal::OutputIsTerminal() const {
  return ::isatty(outFd_) != 0;
}

}  // namespace dravont::term::posix
