// The conversation: a heading, every field in order (each asked until its
// answer is valid), then the summary and its question until the person
// accepts, cancels or stops. It starts from the form's own model, so the
// fields begin as the form begins them and acceptance validates as F2 does.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "plain/ask.h"
#include "plain/plain.h"
#include "text/utf8.h"
#include "tui/model.h"
#include "widgets/text_area.h"

namespace dravont::plain {
namespace {

constexpr std::string_view AnswerPrompt = "Respuesta: ";
constexpr std::string_view AcceptPrompt =
    "¿Aceptar el formulario? [s/n/número de campo para corregir] ";
constexpr std::string_view EndOfText = ".";
constexpr std::string_view EditCommand = ":e";

// How asking something ended when no answer came.
enum class Stop { Canceled, Failed };

struct Stopped {
  Stop How;
  std::string Why;
};

template <typename T>
using Asked = std::variant<T, Stopped>;

class Conversation {
 public:
  Conversation(const field::FieldList& fields, std::string_view title, Lines& lines,
               std::shared_ptr<tui::System> sys)
      : model_(tui::NewModel(fields, title, std::move(sys))), lines_(lines) {
    for (std::size_t i = 0; i < model_.Fields.size(); ++i) {
      if (model_.Fields[i]->Type != field::TypeLabel) {
        inputs_.push_back(i);
      }
    }
  }

  text::Result<Outcome> Run();

 private:
  std::optional<Stopped> askField(std::size_t idx);
  Asked<bool> askTextArea(std::size_t idx);
  bool editExternally(std::size_t idx);
  std::optional<Stopped> askInvalid();
  Asked<std::string> read(std::string_view prompt, bool echo);
  Asked<Outcome> summary();
  text::Result<Outcome> stopped(const Stopped& stop);
  void write(const std::vector<std::string>& lines);

  tui::Model model_;
  Lines& lines_;
  std::vector<std::size_t> inputs_;  // field indexes of the input fields, in order
};

text::Result<Outcome> Conversation::Run() {
  lines_.WriteLine(shown(model_.Title));
  lines_.WriteLine(
      "Responda a cada pregunta y pulse Intro. Ctrl+D o Ctrl+C cancelan el formulario.");
  for (std::size_t idx = 0; idx < model_.Fields.size(); ++idx) {
    const field::Field& f = *model_.Fields[idx];
    if (f.Type == field::TypeLabel) {
      write({"", shown(f.Label)});
    } else if (auto stop = askField(idx)) {
      return stopped(*stop);
    }
  }
  Asked<Outcome> decided = summary();
  if (auto* stop = std::get_if<Stopped>(&decided)) {
    return stopped(*stop);
  }
  if (std::get<Outcome>(decided) == Outcome::Canceled) {
    return stopped(Stopped{Stop::Canceled, ""});
  }
  lines_.WriteLine("Formulario aceptado.");
  return Outcome::Accepted;
}

// Asks the field until its answer is valid.
std::optional<Stopped> Conversation::askField(std::size_t idx) {
  field::Field& f = *model_.Fields[idx];
  const auto number = static_cast<std::size_t>(std::find(inputs_.begin(), inputs_.end(), idx) -
                                               inputs_.begin() + 1);
  const std::vector<std::string> question = describeField(f, number, inputs_.size());
  write(question);
  while (f.Type == field::TypeTextarea) {
    Asked<bool> done = askTextArea(idx);
    if (auto* stop = std::get_if<Stopped>(&done)) {
      return *stop;
    }
    if (std::get<bool>(done)) {
      return std::nullopt;
    }
    // The editor gave nothing back: the question is put again.
    write(question);
  }
  while (true) {
    Asked<std::string> line = read(AnswerPrompt, f.Type != field::TypePassword);
    if (auto* stop = std::get_if<Stopped>(&line)) {
      return *stop;
    }
    const auto applied = applyAnswer(model_, idx, std::get<std::string>(line));
    if (applied) {
      return std::nullopt;
    }
    lines_.WriteLine("Error: " + shown(applied.error()));
  }
}

// Lines until a lone ".", or the editor on ":e"; an empty first line keeps the
// text. False when the editor gave no text back.
Asked<bool> Conversation::askTextArea(std::size_t idx) {
  while (true) {
    std::vector<std::string> typed;
    while (true) {
      Asked<std::string> line = read("", true);
      if (auto* stop = std::get_if<Stopped>(&line)) {
        return *stop;
      }
      std::string& text = std::get<std::string>(line);
      if (text == EndOfText || (typed.empty() && (text.empty() || text == EditCommand))) {
        typed.push_back(std::move(text));
        break;
      }
      // The text area keeps no more lines than this; the rest would be dropped.
      if (typed.size() < widgets::TextArea::MaxLines) {
        typed.push_back(std::move(text));
      }
    }
    text::Result<text::Ok> applied = text::Ok{};
    if (typed.size() == 1 && typed.front() == EditCommand) {
      if (!editExternally(idx)) {
        return false;
      }
      applied = model_.Fields[idx]->Validate();
    } else if (typed.size() == 1 && typed.front().empty()) {
      applied = model_.Fields[idx]->Validate();
    } else {
      typed.pop_back();
      std::string joined;
      for (std::size_t i = 0; i < typed.size(); ++i) {
        joined += (i > 0 ? "\n" : "") + typed[i];
      }
      applied = applyTextArea(model_, idx, joined);
    }
    if (applied) {
      return true;
    }
    lines_.WriteLine("Error: " + shown(applied.error()));
  }
}

// The form's Ctrl+E: the same editor, file and messages; a failed edit leaves
// the text and the file as they were.
bool Conversation::editExternally(std::size_t idx) {
  field::Field& f = *model_.Fields[idx];
  tui::System* sys = model_.Sys.get();
  text::Result<std::string> path = tui::CreateEditorFile(sys, f.Value);
  if (!path) {
    lines_.WriteLine(tui::EditorTempFailedMsg);
    return false;
  }
  term::ExecCmd cmd;
  cmd.Program = tui::ChooseEditor(sys, f.EditorCmd());
  cmd.Args = {*path};
  const term::ExecOutcome outcome = lines_.RunProgram(cmd);
  if (outcome.Err) {
    return false;
  }
  if (std::optional<std::string> edited = tui::TakeEditedText(sys, *path)) {
    f.Value = *edited;
    model_.Textareas[idx].SetValue(*edited);
  }
  lines_.WriteLine(tui::EditorDoneMsg);
  return true;
}

Asked<std::string> Conversation::read(std::string_view prompt, bool echo) {
  ReadResult got = lines_.ReadLine(prompt, echo);
  switch (got.Status) {
    case ReadStatus::Line:
      return std::move(got.Text);
    case ReadStatus::Failed:
      return Stopped{Stop::Failed, std::move(got.Text)};
    default:
      // Ctrl+C and Ctrl+D leave the cursor after the prompt.
      lines_.WriteLine("");
      return Stopped{Stop::Canceled, ""};
  }
}

// Shows the summary and asks until the person accepts, cancels or the form
// has been corrected and shown again.
Asked<Outcome> Conversation::summary() {
  bool show = true;
  while (true) {
    if (show) {
      write(summaryLines(model_.Fields));
    }
    show = true;
    Asked<std::string> line = read(AcceptPrompt, true);
    if (auto* stop = std::get_if<Stopped>(&line)) {
      return *stop;
    }
    const std::string answer = text::ToLower(text::TrimSpace(std::get<std::string>(line)));
    if (answer == "n") {
      return Outcome::Canceled;
    }
    if (answer == "s") {
      if (model_.validateAll()) {
        return Outcome::Accepted;
      }
      if (auto stop = askInvalid()) {
        return *stop;
      }
      continue;
    }
    std::size_t number = 0;
    const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), number);
    if (ec == std::errc() && end == answer.data() + answer.size() && number >= 1 &&
        number <= inputs_.size()) {
      if (auto stop = askField(inputs_[number - 1])) {
        return *stop;
      }
      continue;
    }
    lines_.WriteLine("Respuesta no válida: escriba s, n o un número de campo del 1 al " +
                     std::to_string(inputs_.size()) + ".");
    show = false;
  }
}

// Acceptance refused: says so, then asks every invalid field again with its message.
std::optional<Stopped> Conversation::askInvalid() {
  lines_.WriteLine("Existen errores en la validación. Por favor revíselos.");
  for (std::size_t idx : inputs_) {
    const field::Field& f = *model_.Fields[idx];
    if (f.Error.empty()) {
      continue;
    }
    lines_.WriteLine("");
    lines_.WriteLine("Error en " + fieldTitle(f, false) + ": " + shown(f.Error));
    if (auto stop = askField(idx)) {
      return stop;
    }
  }
  return std::nullopt;
}

text::Result<Outcome> Conversation::stopped(const Stopped& stop) {
  if (stop.How == Stop::Failed) {
    return text::Error{stop.Why};
  }
  lines_.WriteLine("Formulario cancelado.");
  return Outcome::Canceled;
}

void Conversation::write(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    lines_.WriteLine(line);
  }
}

}  // namespace

text::Result<Outcome> Converse(const field::FieldList& fields, std::string_view title, Lines& lines,
                               std::shared_ptr<tui::System> sys) {
  return Conversation(fields, title, lines, std::move(sys)).Run();
}

}  // namespace dravont::plain
