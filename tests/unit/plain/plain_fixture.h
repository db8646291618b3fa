// A scripted person for the plain mode: answers given in advance, everything
// written kept as one text, and a definition read by the real reader so the
// fields carry the same settings as in the program.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/bash.h"
#include "parser/byte_reader.h"
#include "parser/parser.h"
#include "plain/lines.h"
#include "plain/plain.h"
#include "unit/tui/form_fixture.h"

namespace dravont::plain::testing {

// A line the person types.
inline ReadResult Answer(std::string text) {
  return {ReadStatus::Line, std::move(text)};
}

class ScriptedLines : public Lines {
 public:
  std::deque<ReadResult> Script;
  std::string Out;                 // the screen: what was written and what the terminal echoed
  std::string Written;             // what the conversation itself wrote
  std::vector<bool> Echo;          // the echo setting of every read
  std::vector<term::ExecCmd> Ran;  // programs run
  std::function<term::ExecOutcome(const term::ExecCmd&)> OnRun;

  explicit ScriptedLines(std::vector<ReadResult> script) : Script(script.begin(), script.end()) {}

  void WriteLine(std::string_view line) override {
    Out += std::string(line) + "\n";
    Written += std::string(line) + "\n";
  }

  ReadResult ReadLine(std::string_view prompt, bool echo) override {
    Out += prompt;
    Written += prompt;
    Echo.push_back(echo);
    if (Script.empty()) {
      // Running past the script is a fault of the conversation: stop it.
      ADD_FAILURE() << "asked for more answers than scripted; output:\n" << Out;
      return {ReadStatus::End, ""};
    }
    ReadResult next = Script.front();
    Script.pop_front();
    if (next.Status == ReadStatus::Line) {
      // As a terminal with echo on shows it; echo off still shows the line break.
      Out += (echo ? next.Text : std::string()) + "\n";
    }
    return next;
  }

  term::ExecOutcome RunProgram(const term::ExecCmd& cmd) override {
    Ran.push_back(cmd);
    return OnRun ? OnRun(cmd) : term::ExecOutcome{};
  }
};

inline field::FieldList Parse(const std::string& definition) {
  parser::StringReader reader(definition);
  auto fields = parser::ParseInput(reader);
  EXPECT_TRUE(fields) << (fields ? "" : fields.error());
  return fields ? *fields : field::FieldList{};
}

// The outcome of a whole conversation and what it left behind.
struct Conversed {
  text::Result<Outcome> Result = text::Error{"not run"};
  std::string Exports;
  std::string Out;
  std::string Written;
  ScriptedLines Lines{{}};
};

inline Conversed Converse(const std::string& definition, std::vector<ReadResult> script,
                          std::shared_ptr<tui::System> sys = nullptr) {
  Conversed run;
  run.Lines = ScriptedLines(std::move(script));
  field::FieldList fields = Parse(definition);
  run.Result = plain::Converse(fields, "", run.Lines, std::move(sys));
  run.Exports = exporter::FormatBashExports(fields);
  run.Out = run.Lines.Out;
  run.Written = run.Lines.Written;
  EXPECT_TRUE(run.Lines.Script.empty()) << "answers left unread; output:\n" << run.Out;
  return run;
}

}  // namespace dravont::plain::testing
