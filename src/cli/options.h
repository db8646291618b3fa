// The command line: `dravont [options] [FILE]`. Options take one or two
// leading hyphens; text options take a value after '=' or from the next
// argument, yes/no options only after '='. Parsing stops at the first
// argument that is not an option. Errors are the single English line the
// driver prints before the usage listing; the help text is the Spanish
// description printed on request.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace dravont::cli {

// What the command line asks for.
struct Options {
  std::string File;                     // -f; empty when not given
  std::string Title = "Formulario";     // -titulo / -t, the last one given
  bool Help = false;                    // -help / -h, the last one given
  bool Version = false;                 // -version, the last one given
  std::vector<std::string> Positional;  // everything after the options
};

// Parses the arguments after the program name; the error is one message line
// without its line feed, e.g. "flag provided but not defined: -x".
text::Result<Options> ParseArgs(const std::vector<std::string>& args);

// The listing of every option, beginning "Usage of PROGRAMPATH:".
std::string UsageText(std::string_view programPath);

// The help text, ending with a line feed.
std::string HelpText();

// The version line, "dravont X.Y.Z" and a line feed.
std::string VersionText();

// Writes HelpText() to `out` in one piece.
void printHelp(std::FILE* out);

}  // namespace dravont::cli
