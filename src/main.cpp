// dravont: asks a person for the answers of a form on the terminal and prints
// them as shell assignments for the calling script to eval.
//
// Standard output carries nothing but the help text, the version line or the
// final assignments; the form is drawn on standard error; when the definition
// arrives on standard input the keys come from /dev/tty. This file decides
// every exit status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "exporter/bash.h"
#include "exporter/safety.h"
#include "parser/byte_reader.h"
#include "parser/parser.h"
#include "plain/plain.h"
#include "style/style.h"
#include "term/caps.h"
#include "term/posix/colour.h"
#include "term/posix/line_terminal.h"
#include "term/posix/locale.h"
#include "term/posix/program.h"
#include "term/posix/system.h"
#include "term/posix/terminfo.h"
#include "tui/model.h"

namespace {

using namespace dravont;

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Writes all of `data` to `fd`; false when the write failed or fell short.
bool writeAll(int fd, std::string_view data, int* err) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      *err = errno;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void printErr(std::string_view text) {
  int err = 0;
  writeAll(STDERR_FILENO, text, &err);
}

int fail(std::string_view text) {
  printErr(text);
  return ExitFailure;
}

// The system's reason for `err`, as "op path: reason".
std::string pathError(std::string_view op, std::string_view path, int err) {
  return std::string(op) + " " + std::string(path) + ": " + std::strerror(err);
}

struct Source {
  int DefinitionFd = -1;
  std::string Name;
  int KeysFd = STDIN_FILENO;  // the loop's input; it finds /dev/tty itself when this is no terminal
};

// Opens the definition named on the command line, or takes standard input
// together with /dev/tty for the keys. Returns an exit status on failure.
int openSource(const std::string& path, Source* src) {
  if (!path.empty()) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      return fail("Error al abrir el archivo de formulario '" + path +
                  "': " + pathError("open", path, errno) + "\n");
    }
    src->DefinitionFd = fd;
    src->Name = path;
    return ExitOk;
  }

  struct stat st {};

  // A terminal (or any character device, such as /dev/null) cannot carry a
  // definition; a closed standard input carries none either.
  if (::fstat(STDIN_FILENO, &st) != 0 || S_ISCHR(st.st_mode)) {
    // The help goes with the error on standard error: a script that captures
    // standard output must find it empty, or its eval would run the examples.
    printErr("Error: No se ha proporcionado definición de formulario por stdin ni archivo.\n" +
             cli::HelpText());
    return ExitFailure;
  }
  const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    return fail("Error al abrir /dev/tty para el control interactivo de la terminal: " +
                pathError("open", "/dev/tty", errno) + "\n");
  }
  src->DefinitionFd = STDIN_FILENO;
  src->Name = "/dev/stdin";
  src->KeysFd = tty;
  return ExitOk;
}

// Prints the answers in large pieces; a closed pipe or a full disk is a
// failure, not a success.
int printAnswers(const field::FieldList& fields) {
  // Without this a closed pipe would kill the process silently.
  std::signal(SIGPIPE, SIG_IGN);
  // An answer the shell would read altered (or run) is not printed at all.
  if (auto exportable =
          exporter::CheckExportable(fields, term::posix::ShellCharsetFromEnvironment());
      !exportable) {
    return fail("Error: " + exportable.error() + ".\n");
  }
  int err = 0;
  bool wroteAny = false;
  bool written = exporter::StreamBashExports(fields, [&](std::string_view piece) {
    wroteAny = true;
    return writeAll(STDOUT_FILENO, piece, &err);
  });
  // Some file systems report a failed write only when the file is closed.
  if (written && wroteAny && ::close(STDOUT_FILENO) != 0 && errno != EINTR) {
    written = false;
    err = errno;
  }
  if (!written) {
    return fail(std::string("Error al escribir las respuestas en la salida estándar: ") +
                std::strerror(err) + "\n");
  }
  return ExitOk;
}

// The value of an environment variable, empty when unset.
std::string_view envValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The form asked line by line, for terminals without cursor movement and for
// screen readers; the same answers and statuses as the form.
int runPlain(const field::FieldList& fields, const std::string& title, int keysFd) {
  term::posix::LineTerminal lines(STDERR_FILENO);
  if (auto opened = lines.Open(keysFd); !opened) {
    return fail("Error al ejecutar la TUI: " + opened.error() + "\n");
  }
  auto outcome =
      plain::Converse(fields, title, lines, std::make_shared<term::posix::PosixSystem>());
  lines.Close();
  if (!outcome) {
    return fail("Error al ejecutar la TUI: " + outcome.error() + "\n");
  }
  return *outcome == plain::Outcome::Accepted ? printAnswers(fields) : ExitFailure;
}

int run(int argc, char** argv) {
  const std::string_view termName = term::posix::TermName();
  const term::Caps caps = term::posix::ReadCaps(termName);
  const term::posix::Styling styling = term::posix::DetectStyling(STDERR_FILENO, caps);
  style::SetProfile(styling.Profile, styling.Attrs);

  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string program = argc > 0 ? argv[0] : "dravont";
  auto opts = cli::ParseArgs(args);
  if (!opts) {
    printErr(opts.error() + "\n" + cli::UsageText(program));
    return ExitUsage;
  }
  if (opts->Help) {
    int err = 0;
    return writeAll(STDOUT_FILENO, cli::HelpText(), &err) ? ExitOk : ExitFailure;
  }
  if (opts->Version) {
    int err = 0;
    return writeAll(STDOUT_FILENO, cli::VersionText(), &err) ? ExitOk : ExitFailure;
  }

  std::string path = opts->File;
  if (path.empty() && !opts->Positional.empty()) {
    path = opts->Positional.front();
  }
  Source src;
  if (const int status = openSource(path, &src); status != ExitOk) {
    return status;
  }

  parser::FdReader reader(src.DefinitionFd, src.Name);
  auto fields = parser::ParseInput(reader);
  if (!fields) {
    return fail("Error al procesar la definición del formulario: " + fields.error() + "\n");
  }
  if (fields->empty()) {
    return fail("Error: El formulario no contiene ningún campo válido.\n");
  }

  // A terminal that cannot move its cursor gets not one escape sequence, and a
  // screen reader follows lines better than a redrawn screen.
  if (plain::WantsPlainMode(envValue("DRAVONT_ACCESIBLE"), termName, caps)) {
    return runPlain(*fields, opts->Title, src.KeysFd);
  }

  // The model and its fields live until the process ends: taking a large
  // form apart at exit would only delay the answer.
  static tui::Model* const kept = new tui::Model(
      tui::NewModel(std::move(*fields), opts->Title, std::make_shared<term::posix::PosixSystem>()));
  tui::Model& model = *kept;
  term::posix::RunOptions runOpts;
  runOpts.InFd = src.KeysFd;
  runOpts.OutFd = STDERR_FILENO;
  runOpts.Render = term::RenderingFor(caps, std::getenv("TMUX") != nullptr);
  if (auto ran = term::posix::Run(model, runOpts); !ran) {
    return fail("Error al ejecutar la TUI: " + ran.error() + "\n");
  }
  if (model.Canceled || !model.Submitted) {
    return ExitFailure;
  }
  return printAnswers(model.Fields);
}

}  // namespace

int main(int argc, char** argv) {
  // Running out of memory (a huge definition under a memory limit) unwinds
  // to here, the terminal restored on the way, instead of aborting.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("Error: memoria insuficiente para procesar el formulario.\n");
  }
}
