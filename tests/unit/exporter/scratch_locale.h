// Builds locales with localedef into a scratch directory for LOCPATH, so that
// tests can run shells under character sets the machine has not installed.
// The directory is made once per test process and removed when it ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "text/result.h"

namespace dravont::testing {

class ScratchLocales {
 public:
  ScratchLocales() {
    char tmpl[] = "/tmp/dravont_locales_XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) {
      dir_ = tmpl;
    }
  }

  ~ScratchLocales() {
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  ScratchLocales(const ScratchLocales&) = delete;
  ScratchLocales& operator=(const ScratchLocales&) = delete;

  // The LOCPATH that holds `name` ("zh_CN.GBK"), built from the locale source
  // `source` ("zh_CN") and the character map `charmap` ("GBK"); an error
  // saying why it could not be built.
  text::Result<std::string> Build(const std::string& name, const std::string& source,
                                  const std::string& charmap) {
    if (dir_.empty()) {
      return text::Error{"no scratch directory"};
    }
    const std::string target = dir_ + "/" + name;
    if (std::filesystem::exists(target + "/LC_CTYPE")) {
      return dir_;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      // localedef warns about harmless things in many charmaps.
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execlp("localedef", "localedef", "-i", source.c_str(), "-f", charmap.c_str(),
               target.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
      return text::Error{"could not run localedef"};
    }
    // Exit 1 means warnings only; the locale is written all the same.
    if (!std::filesystem::exists(target + "/LC_CTYPE")) {
      return text::Error{"localedef -i " + source + " -f " + charmap + " made nothing (status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                         "; are the 'locales' package's sources installed?)"};
    }
    return dir_;
  }

 private:
  std::string dir_;
};

// One set per test process.
inline ScratchLocales& SharedScratchLocales() {
  static ScratchLocales locales;
  return locales;
}

}  // namespace dravont::testing
