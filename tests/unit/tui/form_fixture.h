// Small builders for form-model tests: fields of each type, key messages by
// name, and a System that records what the model asked of it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/field.h"
#include "term/key.h"
#include "term/program.h"
#include "tui/model.h"
#include "tui/system.h"

namespace dravont::tui::testing {

inline field::FieldRef MakeField(field::Type type, std::string value = "") {
  auto f = std::make_shared<field::Field>();
  f->Type = type;
  f->Label = "Campo";
  f->Value = std::move(value);
  return f;
}

inline field::FieldRef RequiredField(field::Type type) {
  auto f = MakeField(type);
  f->Required = true;
  return f;
}

// Options with keys "k0", "k1", ... and labels "Opción 0", "Opción 1", ...
inline field::FieldRef ListField(field::Type type, int count) {
  auto f = MakeField(type);
  for (int i = 0; i < count; ++i) {
    f->Options.push_back({"k" + std::to_string(i), "Opción " + std::to_string(i)});
  }
  if (type == field::TypeSelect && count > 0) {
    f->Value = "k0";
  }
  return f;
}

inline field::FieldList Repeat(field::Type type, int count) {
  field::FieldList fields;
  for (int i = 0; i < count; ++i) {
    fields.push_back(MakeField(type));
  }
  return fields;
}

// A key message by the name the event loop would give it: one character is a
// typed character, anything longer a named key.
inline term::Msg Key(std::string name) {
  if (name.size() == 1) {
    return term::RunesKey(std::move(name));
  }
  return term::NamedKey(std::move(name));
}

inline std::optional<term::Cmd> Press(Model& m, const std::string& name) {
  return m.Update(Key(name));
}

inline bool IsQuit(const std::optional<term::Cmd>& cmd) {
  return cmd && std::holds_alternative<term::QuitCmd>(*cmd);
}

inline const term::ExecCmd* AsExec(const std::optional<term::Cmd>& cmd) {
  return cmd ? std::get_if<term::ExecCmd>(&*cmd) : nullptr;
}

// Indices of the fields whose Focused flag is set.
inline std::vector<std::int64_t> FocusedFlags(const Model& m) {
  std::vector<std::int64_t> out;
  for (std::size_t i = 0; i < m.Fields.size(); ++i) {
    if (m.Fields[i]->Focused) {
      out.push_back(static_cast<std::int64_t>(i));
    }
  }
  return out;
}

struct TempRequest {
  std::string Dir;
  std::string Prefix;
  std::string Suffix;
};

// A System whose environment, installed programs and files are maps, and
// which records every temporary file, write and removal asked of it.
class FakeSystem : public System {
 public:
  std::map<std::string, std::string, std::less<>> Env;
  std::set<std::string, std::less<>> Installed;  // found by LookPath as /usr/bin/NAME
  bool FailCreate = false;
  bool FailWrite = false;
  bool FailRead = false;
  std::map<std::string, std::string> Files;
  std::vector<TempRequest> TempRequests;
  mutable std::vector<std::string> LookedUp;  // every name LookPath was asked for
  std::vector<std::string> Removed;

  std::string Getenv(std::string_view name) const override {
    auto it = Env.find(name);
    return it == Env.end() ? std::string() : it->second;
  }

  std::optional<std::string> LookPath(std::string_view name) const override {
    LookedUp.emplace_back(name);
    if (Installed.count(name) == 0) {
      return std::nullopt;
    }
    return "/usr/bin/" + std::string(name);
  }

  text::Result<std::string> CreateTemp(std::string_view dir, std::string_view prefix,
                                       std::string_view suffix) override {
    TempRequests.push_back({std::string(dir), std::string(prefix), std::string(suffix)});
    if (FailCreate) {
      return text::Error{"permiso denegado"};
    }
    std::string path = std::string(dir) + "/" + std::string(prefix) + "4242" + std::string(suffix);
    Files[path] = "";
    return path;
  }

  text::Result<text::Ok> WriteFile(const std::string& path, std::string_view data) override {
    if (FailWrite) {
      return text::Error{"disco lleno"};
    }
    Files[path] = std::string(data);
    return text::Ok{};
  }

  text::Result<std::string> ReadFile(const std::string& path) override {
    auto it = Files.find(path);
    if (FailRead || it == Files.end()) {
      return text::Error{"no se puede leer"};
    }
    return it->second;
  }

  void RemoveFile(const std::string& path) override {
    Removed.push_back(path);
    Files.erase(path);
  }
};

}  // namespace dravont::tui::testing
