/*
 * Parses the arguments after the program name against the fixed `flags` table, which `findFlag`,
 * the walk and `UsageText` all read. `ArgWalker` keeps one position into the argument list: each
 * `step()` consumes one option and its value, or reports that options are over. `Run()` then
 * copies every argument from that position on into `Positional`. Any error ends the walk at once
 * and comes back as a single message line.
 */
#include "cli/options.h"

#include <array>
#include <optional>

#include "cli/quote.h"

namespace dravont::cli {

namespace {

// Text flags take a value after '=' or from the next argument; YesNo flags take one only after
// '='.
enum class Kind : std::uint8_t { Text, YesNo };

// Which member of Options a flag writes.
enum class Target : std::uint8_t { File, Title, Help, Version };

struct Flag {
  std::string_view Name;
  Kind What;
  Target Into;
  std::string_view Usage;
  std::string_view Default;  // shown in the listing when not empty
};

// In alphabetical order of names, as the usage listing shows them.
constexpr std::array<Flag, 6> flags = {{
    {"f", Kind::Text, Target::File, "Ruta al archivo de definición del formulario", ""},
    {"h", Kind::YesNo, Target::Help, "Muestra la ayuda del programa", ""},
    {"help", Kind::YesNo, Target::Help, "Muestra la ayuda del programa", ""},
    {"t", Kind::Text, Target::Title, "Título del formulario (alias)", "Formulario"},
    {"titulo", Kind::Text, Target::Title, "Título del formulario", "Formulario"},
    {"version", Kind::YesNo, Target::Version, "Muestra la versión del programa", ""},
}};

// Linear, case-sensitive, exact match. "h" and "help" are separate entries that write the same
// target; an unknown name gives nullptr.
const Flag* findFlag(std::string_view name) {
  for (const Flag& flag : flags) {
    if (flag.Name == name) {
      return &flag;
    }
  }
  return nullptr;
}

// Only these twelve spellings count, so "-help=yes" or "-help=" give nullopt and the caller
// reports a parse error.
std::optional<bool> parseYesNo(std::string_view value) {
  for (std::string_view yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (value == yes) {
      return true;
    }
  }
  for (std::string_view no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (value == no) {
      return false;
    }
  }
  return std::nullopt;
}

text::Error fail(std::string msg) {
  return text::Error{std::move(msg)};
}

// The walk over the arguments: each call to step() consumes one option
// (and its value), or says that the options are over.
class ArgWalker {
 public:
  // Holds a reference to `args`, so the vector must outlive the walker; `ParseArgs` uses it only
  // within one call.
  explicit ArgWalker(const std::vector<std::string>& args) : args_(args) {}

  // For {"-t", "X", "form.txt", "-h"}, the first step consumes "-t X" and the second stops at
  // "form.txt". That leaves Title "X" and Positional {"form.txt", "-h"}, with Help still false.
  text::Result<Options> Run() {
    while (pos_ < args_.size()) {
      text::Result<bool> more = step();
      if (!more) {
        return fail(more.error());
      }
      if (!*more) {
        break;
      }
    }
    opts_.Positional.assign(args_.begin() + static_cast<std::ptrdiff_t>(pos_), args_.end());
    return std::move(opts_);
  }

 private:
  // The size check guarantees at least one character after the first hyphen, so name[0] is
  // readable. After a second hyphen is stripped, the empty test protects name[0] below.
  text::Result<bool> step() {
    const std::string& arg = args_[pos_];
    if (arg.size() < 2 || arg[0] != '-') {
      return false;  // a plain word, the empty word or a lone "-" starts the positional part
    }
    std::string_view name(arg);
    name.remove_prefix(1);
    if (name[0] == '-') {
      name.remove_prefix(1);
      if (name.empty()) {
        ++pos_;  // "--" ends the options and is dropped
        return false;
      }
    }
    // "---x" leaves "-x" and "-=x" leaves "=x"; both are rejected rather than looked up.
    if (name[0] == '-' || name[0] == '=') {
      return fail("bad flag syntax: " + arg);
    }
    // The position moves past the flag before any value is read, so setText can take the next
    // argument as the value.
    ++pos_;
    std::optional<std::string_view> value;
    // Splits at the first '=' only, so "-t=a=b" sets the title to "a=b".
    if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Flag* flag = findFlag(name);
    if (flag == nullptr) {
      return fail("flag provided but not defined: -" + std::string(name));
    }
    return flag->What == Kind::YesNo ? setYesNo(*flag, value) : setText(*flag, value);
  }

  text::Result<bool> setYesNo(const Flag& flag, std::optional<std::string_view> value) {
    // A bare yes/no flag means true. When `yes` is empty, `value` was present, so dereferencing it
    // in the message is sound.
    const std::optional<bool> yes = value ? parseYesNo(*value) : std::optional<bool>(true);
    if (!yes) {
      return fail("invalid boolean value " + QuoteText(*value) + " for -" + std::string(flag.Name) +
                  ": parse error");
    }
    (flag.Into == Target::Help ? opts_.Help : opts_.Version) = *yes;
    // True means keep walking the options.
    return true;
  }

  // "-t=" sets an empty title. Without '=', the next argument is the value even when it is "-h" or
  // "--".
  text::Result<bool> setText(const Flag& flag, std::optional<std::string_view> value) {
    std::string text;
    if (value) {
      text = std::string(*value);
    } else if (pos_ < args_.size()) {
      text = args_[pos_++];  // taken even when it starts with a hyphen
    } else {
      // A text flag as the last argument has no value to take.
      return fail("flag needs an argument: -" + std::string(flag.Name));
    }
    (flag.Into == Target::File ? opts_.File : opts_.Title) = std::move(text);
    return true;
  }

  // The arguments being walked, borrowed from the caller.
  const std::vector<std::string>& args_;
  // Index of the next unread argument; `Run` copies everything from here on into Positional.
  std::size_t pos_ = 0;
  // Starts from Options' defaults; each flag overwrites its member, so the last occurrence wins.
  Options opts_;
};

}  // namespace

text::Result<Options> ParseArgs(const std::vector<std::string>& args) {
  return ArgWalker(args).Run();
}

// One entry per table row, in table order, each line ending in a line feed.
std::string UsageText(std::string_view programPath) {
  std::string out = "Usage of ";
  out += programPath;
  out += ":\n";
  for (const Flag& flag : flags) {
    std::string entry = "  -";
    entry += flag.Name;
    if (flag.What == Kind::Text) {
      entry += " string";
    }
    // A short entry keeps its usage on the same line.
    entry += entry.size() <= 4 ? "\t" : "\n    \t";
    entry += flag.Usage;
    if (!flag.Default.empty()) {
      // Shown quoted, giving (default "Formulario").
      entry += " (default " + QuoteText(flag.Default) + ")";
    }
    out += entry;
    out += '\n';
  }
  return out;
}

}  // namespace dravont::cli
