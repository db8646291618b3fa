// A small model run by the real event loop, for the end-to-end tests of the
// terminal layer. It shows the last keys, the size, pastes and the outcome of
// external programs, and reacts to a few keys:
//   q  quit (prints "bye" on standard output)
//   x  run `sh -c SCRIPT` with the terminal released, SCRIPT from argv[1]
//   c  run `tr a-z A-Z` on a text, catching its output
//   m  run a program that does not exist
//   k  crash (abort)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "term/posix/program.h"
#include "text/utf8.h"

namespace {

using namespace dravont::term;

struct ExecDoneMsg {
  std::string Text;
};

class DemoModel : public Model {
 public:
  explicit DemoModel(std::string script) : script_(std::move(script)) {}

  std::optional<Cmd> Init() override { return std::nullopt; }

  std::optional<Cmd> Update(const Msg& msg) override {
    if (const auto* size = std::get_if<WindowSizeMsg>(&msg)) {
      size_ = std::to_string(size->Width) + "x" + std::to_string(size->Height);
      return std::nullopt;
    }
    if (const auto* custom = std::get_if<CustomMsg>(&msg)) {
      exec_ = std::any_cast<ExecDoneMsg>(custom->Payload).Text;
      return std::nullopt;
    }
    return onKey(std::get<KeyMsg>(msg));
  }

  std::string View() const override {
    std::string keys;
    for (const auto& k : keys_) {
      keys += "<" + dravont::text::Printable(k) + ">";  // pastes may hold escapes
    }
    return "\x1b[1mdemo ready\x1b[0m\nsize: " + size_ + "\nkeys: " + keys + "\nexec: " + exec_ +
           "\n";
  }

  bool Quit = false;

 private:
  std::optional<Cmd> onKey(const KeyMsg& key) {
    keys_.push_back(key.Name);
    if (keys_.size() > 6) {
      keys_.erase(keys_.begin());
    }
    if (key.Name == "q") {
      Quit = true;
      return QuitCmd{};
    }
    if (key.Name == "k") {
      std::abort();
    }
    if (key.Name == "x") {
      return exec(ExecCmd{"sh", {"-c", script_}, std::nullopt, false, {}});
    }
    if (key.Name == "c") {
      return exec(ExecCmd{"tr", {"a-z", "A-Z"}, std::string("hola"), true, {}});
    }
    if (key.Name == "m") {
      return exec(ExecCmd{"no-such-program-here", {}, std::nullopt, false, {}});
    }
    return std::nullopt;
  }

  static Cmd exec(ExecCmd cmd) {
    cmd.Done = [](const ExecOutcome& outcome) -> Msg {
      const std::string text = outcome.Err ? "error " + *outcome.Err : "ok " + outcome.Output;
      return CustomMsg{ExecDoneMsg{text}};
    };
    return cmd;
  }

  std::string script_;
  std::string size_ = "none";
  std::string exec_ = "none";
  std::vector<std::string> keys_;
};

}  // namespace

int main(int argc, char** argv) {
  DemoModel model(argc > 1 ? argv[1] : "true");
  const auto result = posix::Run(model, posix::RunOptions{0, 2, {}});
  if (!result) {
    std::fprintf(stderr, "error: %s\n", result.error().c_str());
    return 1;
  }
  if (model.Quit) {
    std::fputs("bye\n", stdout);
  }
  return 0;
}
