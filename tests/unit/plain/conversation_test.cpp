// The plain conversation against a scripted person: answers in, assignments
// and messages out, the same as the form gives for the same answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/plain/plain_fixture.h"

namespace dravont::plain::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Stands for the person ending input; the cancel cases use it where an answer would be read.
const ReadResult CtrlD = {ReadStatus::End, ""};

// Test names from the case's Name.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest builds each instance's name from this, so a Name may hold only letters, digits and
  // underscores.
  return info.param.Name;
}

struct AnswerCase {
  const char* Name;
  std::string Definition;
  std::vector<ReadResult> Script;  // the summary's answer included
  // Expected bash export text, one name="value" line per input field.
  std::string Exports;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, GiveTheFormsAssignments) {
  const AnswerCase& c = GetParam();
  // Converse from the fixture runs the definition against the scripted answers; the transcript in
  // run.Out is streamed on failure to show where the conversation went.
  Conversed run = Converse(c.Definition, c.Script);
  ASSERT_TRUE(run.Result) << run.Result.error();
  EXPECT_EQ(*run.Result, Outcome::Accepted) << run.Out;
  EXPECT_EQ(run.Exports, c.Exports) << run.Out;
}

// Every script ends with "s" for the summary. Worked examples: a select answer "3" picks the third
// key z and " v " is trimmed to key v; multiselect "4, 1  2,," checks a, b and d, in option order;
// "-" clears a multiselect default; a text area collects lines until ".", turns a tab into four
// spaces, and reads the definition's \r\n as one line break. A select default may be given by
// label, as with Verde.
INSTANTIATE_TEST_SUITE_P(
    EveryType, Answers,
    ::testing::Values(
        AnswerCase{"TextTakesTheLineUntrimmed",
                   "n|Nombre|texto||\n",
                   {Answer(" Ana María "), Answer("s")},
                   "n=\" Ana María \"\n"},
        AnswerCase{"EmptyAnswerKeepsTheStartingText",
                   "n|Nombre|texto||Alfonso\n",
                   {Answer(""), Answer("s")},
                   "n=\"Alfonso\"\n"},
        // The form's input holds at most 256 characters.
        AnswerCase{"TextIsCutAtTheInputsLimit",
                   "n|Nombre|texto||\n",
                   {Answer(std::string(300, 'a')), Answer("s")},
                   "n=\"" + std::string(256, 'a') + "\"\n"},
        // Control characters never reach a single-line input.
        AnswerCase{"ControlCharactersAreDroppedLikeAPaste",
                   "n|Nombre|texto||\n",
                   {Answer("a\x1b[31mb\x07"), Answer("s")},
                   "n=\"a[31mb\"\n"},
        AnswerCase{"PasswordNumberAndDate",
                   "c|Clave|password||\ne|Edad|numero||\nf|Fecha|fecha||\n",
                   {Answer("s3cr3t"), Answer("1e3"), Answer("29/02/2024"), Answer("s")},
                   "c=\"s3cr3t\"\ne=\"1e3\"\nf=\"29/02/2024\"\n"},
        AnswerCase{"SelectByNumberOrByKey",
                   "a|A|select||r=Rojo,v=Verde,z=Azul\nb|B|select||r=Rojo,v=Verde,z=Azul\n",
                   {Answer("3"), Answer(" v "), Answer("s")},
                   "a=\"z\"\nb=\"v\"\n"},
        AnswerCase{"SelectKeepsItsDefault",
                   "a|A|select|--defecto Verde|r=Rojo,v=Verde\n",
                   {Answer(""), Answer("s")},
                   "a=\"v\"\n"},
        // Checked keys come in option order, whatever the order typed.
        AnswerCase{"MultiselectNumbersWithCommasAndSpaces",
                   "m|M|multiselect||a=Uno,b=Dos,c=Tres,d=Cuatro\n",
                   {Answer("4, 1  2,,"), Answer("s")},
                   "m=\"a,b,d\"\n"},
        AnswerCase{"MultiselectDashUnchecksAll",
                   "m|M|multiselect|--defecto \"a,b\"|a=Uno,b=Dos\n",
                   {Answer("-"), Answer("s")},
                   "m=\"\"\n"},
        AnswerCase{"MultiselectKeepsItsDefault",
                   "m|M|multiselect|--defecto \"b\"|a=Uno,b=Dos\n",
                   {Answer(""), Answer("s")},
                   "m=\"b\"\n"},
        AnswerCase{"ToggleByLetterOrLabel",
                   "t|T|toggle||\nu|U|toggle||apagado=Apagado|encendido=Encendido\n"
                   "v|V|toggle|--defecto true|\n",
                   {Answer("S"), Answer("Apagado"), Answer("n"), Answer("s")},
                   "t=\"true\"\nu=\"apagado\"\nv=\"false\"\n"},
        AnswerCase{"ToggleEmptyAnswerKeepsItsPosition",
                   "t|T|toggle|--defecto sí|\n",
                   {Answer(""), Answer("s")},
                   "t=\"true\"\n"},
        AnswerCase{"TextAreaLinesUntilADot",
                   "x|Notas|textarea||\n",
                   {Answer("uno"), Answer(""), Answer("\ttres"), Answer("."), Answer("s")},
                   "x=\"uno\n\n    tres\"\n"},
        // The definition's escapes are real line breaks, as in the form.
        AnswerCase{"TextAreaEmptyFirstLineKeepsTheStartingText",
                   "x|Notas|textarea||uno\\ndos\\r\\ntres\n",
                   {Answer(""), Answer("s")},
                   "x=\"uno\ndos\ntres\"\n"},
        AnswerCase{"TextAreaLoneDotEmptiesIt",
                   "x|Notas|textarea||algo\n",
                   {Answer("."), Answer("s")},
                   "x=\"\"\n"},
        AnswerCase{"LabelsAreNotAsked",
                   "|Datos|label||\nn|Nombre|texto||\n|Fin|label||\n",
                   {Answer("Eva"), Answer("s")},
                   "n=\"Eva\"\n"},
        AnswerCase{"AcceptAnswerIsTrimmedAndCaseless",
                   "n|Nombre|texto||\n",
                   {Answer("Eva"), Answer(" S ")},
                   "n=\"Eva\"\n"}),
    caseName<AnswerCase>);

// Bad is an answer that must be refused with Message; Good is then accepted.
struct RetryCase {
  const char* Name;
  std::string Definition;
  std::string Bad;
  std::string Message;
  std::string Good;
};

class Retries : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retries, AskAgainWithTheMessage) {
  const RetryCase& c = GetParam();
  Conversed run = Converse(c.Definition, {Answer(c.Bad), Answer(c.Good), Answer("s")});
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(*run.Result, Outcome::Accepted);
  // Out holds each typed answer after its prompt, so the error must appear just before the prompt
  // that takes the good answer.
  EXPECT_THAT(run.Out, HasSubstr("\nError: " + c.Message + "\nRespuesta: " + c.Good + "\n"));
}

// Worked examples: "   " counts as empty for a required field; " 18 " is accepted, so number
// answers are trimmed, while "3,5" is refused; with two options "3" is out of range; in "1, z" the
// unknown word is the one reported.
INSTANTIATE_TEST_SUITE_P(
    FormMessages, Retries,
    ::testing::Values(
        RetryCase{"Required", "n|N|texto|--requerido|\n", "", "Este campo es obligatorio", "x"},
        RetryCase{"RequiredSpaces", "n|N|texto|--requerido|\n", "   ", "Este campo es obligatorio",
                  "x"},
        RetryCase{"MinimumLength", "n|N|texto|--minimo 3|\n", "ab",
                  "Mínimo 3 caracteres (actual: 2)", "abc"},
        RetryCase{"MinimumNumber", "e|E|numero|--minimo 18|\n", "17.5",
                  "El valor mínimo permitido es 18", " 18 "},
        RetryCase{"NotANumber", "e|E|numero||\n", "3,5", "Debe ser un número válido", "3.5"},
        RetryCase{"Date", "f|F|fecha||\n", "2023-02-29",
                  "Fecha no válida (ejemplos: AAAA-MM-DD o DD/MM/AAAA)", "2024-02-29"},
        RetryCase{"Pattern", "c|C|texto|--regex \"^[0-9]+$\"|\n", "12a",
                  "El formato no coincide con el patrón requerido: ^[0-9]+$", "12"},
        RetryCase{"RequiredMultiselect", "m|M|multiselect|--requerido|a=Uno,b=Dos\n", "-",
                  "Este campo es obligatorio (seleccione al menos una opción)", "2"},
        RetryCase{"OptionOutOfRange", "s|S|select||a=Uno,b=Dos\n", "3",
                  "Opción no válida: 3. Escriba un número del 1 al 2.", "2"},
        RetryCase{"MultiselectUnknownWord", "m|M|multiselect||a=Uno,b=Dos\n", "1, z",
                  "Opción no válida: z. Escriba un número del 1 al 2.", "1"},
        RetryCase{"ToggleWord", "t|T|toggle||\n", "quizá",
                  "Respuesta no válida: escriba s (Sí) o n (No).", "n"}),
    caseName<RetryCase>);

TEST(Conversation, TextAreaRetryKeepsNothingOfTheBadText) {
  // The first "." ends a four-character text that breaks --maximo 3; the second entry starts from
  // nothing, so only "abc" is exported.
  Conversed run = Converse("x|X|textarea|--maximo 3|\n",
                           {Answer("abcd"), Answer("."), Answer("abc"), Answer("."), Answer("s")});
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(run.Exports, "x=\"abc\"\n");
  EXPECT_THAT(run.Out, HasSubstr("Error: Máximo 3 caracteres (actual: 4)\n"));
}

TEST(Conversation, SummaryCorrectsAFieldByItsNumber) {
  // The label is not counted, so "2" at the summary reopens field B; its new answer "tres" is
  // followed by a second summary and "s".
  Conversed run =
      Converse("|Datos|label||\na|A|texto||\nb|B|texto||\n",
               {Answer("uno"), Answer("dos"), Answer("2"), Answer("tres"), Answer("s")});
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(run.Exports, "a=\"uno\"\nb=\"tres\"\n");
  // Numbers count the input fields only; the second summary shows the change.
  EXPECT_THAT(run.Out, HasSubstr("Resumen:\n1. A (a): uno\n2. B (b): dos\n"));
  EXPECT_THAT(run.Out, HasSubstr("Resumen:\n1. A (a): uno\n2. B (b): tres\n"));
  // The reopened field is shown with its number out of the input fields and its value before the
  // change.
  EXPECT_THAT(run.Out, HasSubstr("\nCampo 2 de 2: B (b)\nValor actual: dos\n"));
}

TEST(Conversation, SummaryRefusesOtherAnswers) {
  // "0" is below the range 1 to 1, so the summary refuses it and asks its question again before
  // reading "2".
  Conversed run =
      Converse("a|A|texto||\n", {Answer("x"), Answer("0"), Answer("2"), Answer("sí"), Answer("s")});
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(*run.Result, Outcome::Accepted);
  const std::string refusal =
      "Respuesta no válida: escriba s, n o un número de campo del 1 al 1.\n";
  EXPECT_THAT(run.Out,
              HasSubstr("[s/n/número de campo para corregir] 0\n" + refusal +
                        "¿Aceptar el formulario? [s/n/número de campo para corregir] 2\n"));
}

// Only the script changes; every case shares one definition.
struct CancelCase {
  const char* Name;
  std::vector<ReadResult> Script;
};

class Cancels : public ::testing::TestWithParam<CancelCase> {};

TEST_P(Cancels, EndWithoutAcceptance) {
  // The required text field followed by a text area lets scripts end at a field, during a retry,
  // inside a text area or at the summary.
  Conversed run = Converse("a|A|texto|--requerido|\nb|B|textarea||\n", GetParam().Script);
  ASSERT_TRUE(run.Result);
  EXPECT_EQ(*run.Result, Outcome::Canceled);
  EXPECT_THAT(run.Out, HasSubstr("Formulario cancelado.\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Cancels,
    ::testing::Values(CancelCase{"NoAtTheSummary", {Answer("a"), Answer("."), Answer("N")}},
                      CancelCase{"EndOfInputAtAField", {CtrlD}},
                      CancelCase{"EndOfInputWhileRetrying", {Answer(""), CtrlD}},
                      CancelCase{"EndOfInputInATextArea", {Answer("a"), Answer("uno"), CtrlD}},
                      CancelCase{"InterruptAtTheSummary",
                                 {Answer("a"), Answer("."), {ReadStatus::Interrupted, ""}}}),
    caseName<CancelCase>);

TEST(Conversation, FailedTerminalIsAnError) {
  // Unlike End and Interrupted, a Failed read makes the whole result an error carrying the read's
  // text unchanged.
  Conversed run = Converse("a|A|texto||\n", {{ReadStatus::Failed, "lectura de la terminal: EIO"}});
  ASSERT_FALSE(run.Result);
  EXPECT_EQ(run.Result.error(), "lectura de la terminal: EIO");
}

TEST(Conversation, PasswordIsReadWithoutEchoAndShownMasked) {
  Conversed run = Converse("c|Clave|password||viejo\nn|N|texto||\n",
                           {Answer("secreta"), Answer("x"), Answer("s")});
  ASSERT_TRUE(run.Result);
  // Echo records each read in order: off only for the password, on for the text field and the
  // summary.
  EXPECT_EQ(run.Lines.Echo, (std::vector<bool>{false, true, true}));
  EXPECT_THAT(run.Out, Not(HasSubstr("secreta")));
  EXPECT_THAT(run.Out, Not(HasSubstr("viejo")));
  // The mask has one asterisk per character: "viejo" gives five, "secreta" gives seven in the
  // summary.
  EXPECT_THAT(run.Out, HasSubstr("Valor actual: *****\n"));
  EXPECT_THAT(run.Out, HasSubstr("1. Clave (c): *******\n"));
}

TEST(Conversation, QuestionSaysEverythingAPersonNeeds) {
  // The default names the key "user"; the transcript shows its label, marks that option chosen,
  // and numbers the field 1 of 1 because the label is only printed as a heading.
  Conversed run = Converse(
      "|Cuenta|label||\n"
      "r|Rol|select|--requerido --ayuda \"Elija uno\" --defecto user|admin=Administrador,"
      "user=Usuario\n",
      {Answer(""), Answer("s")});
  EXPECT_EQ(run.Out,
            "Formulario\n"
            "Responda a cada pregunta y pulse Intro. Ctrl+D o Ctrl+C cancelan el formulario.\n"
            "\n"
            "Cuenta\n"
            "\n"
            "Campo 1 de 1: Rol (r), obligatorio\n"
            "Ayuda: Elija uno\n"
            "Valor actual: Usuario\n"
            "Opciones:\n"
            "  1. Administrador\n"
            "  2. Usuario (elegida)\n"
            "Escriba el número de una opción; una línea vacía conserva el valor actual.\n"
            "Respuesta: \n"
            "\n"
            "Resumen:\n"
            "1. Rol (r): Usuario\n"
            "¿Aceptar el formulario? [s/n/número de campo para corregir] s\n"
            "Formulario aceptado.\n");
}

TEST(Conversation, MultiselectAndTextAreaShowTheirCurrentValue) {
  Conversed run = Converse(
      "m|M|multiselect|--defecto \"a,c\"|a=Uno,b=Dos,c=Tres\n"
      "x|X|textarea||uno\\ndos\n",
      {Answer(""), Answer(""), Answer("s")});
  // A multiselect's current value joins the checked labels with ", " and marks each checked
  // option.
  EXPECT_THAT(run.Out, HasSubstr("Valor actual: Uno, Tres\nOpciones:\n  1. Uno (marcada)\n"
                                 "  2. Dos\n  3. Tres (marcada)\n"));
  // Text area lines are indented by two spaces under "Valor actual:" and by four under the field's
  // summary entry.
  EXPECT_THAT(run.Out, HasSubstr("Valor actual:\n  uno\n  dos\n"));
  EXPECT_THAT(run.Out, HasSubstr("2. X (x):\n    uno\n    dos\n"));
}

// Whatever the definition or the person put in, nothing written may drive the
// terminal: control characters and invalid bytes show as U+FFFD.
TEST(Conversation, NoControlCharacterIsEverWritten) {
  // Control bytes sit in a label, a help text and an option label, and the answers carry more plus
  // an invalid byte.
  Conversed run = Converse(
      "a|Eti\x1b[2Jqueta|texto|--ayuda \"ay\x07uda\"|\n"
      "s|S|select||k=Op\x1b]0;t\x07\n"
      "x|X|textarea||\n",
      {Answer("v\x1b[1m\xff"), Answer("1"), Answer("l\x1b[0m"), Answer("."), Answer("s")});
  ASSERT_TRUE(run.Result);
  // Flags any byte below 0x20 other than the line feed, DEL, or 0xff, and stops at the first so
  // the transcript is printed once.
  for (char c : run.Written) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte == 0x7f || byte == 0xff) {
      ADD_FAILURE() << "byte " << int(byte) << " in:\n" << run.Written;
      break;
    }
  }
  // The bad byte is replaced while the text around it stays as written.
  EXPECT_THAT(run.Written, HasSubstr("Eti\uFFFD[2Jqueta"));
  EXPECT_THAT(run.Written, HasSubstr("Ayuda: ay\uFFFDuda"));
  // The text area keeps the person's text as the form's would: control characters dropped.
  EXPECT_THAT(run.Exports, HasSubstr("x=\"l[0m\""));
}

TEST(WantsPlainMode, DecidesFromTheEnvironment) {
  // Accesible and Term stand for the two environment values; Plain is the expected decision.
  struct Case {
    std::string_view Accesible, Term;
    bool Plain;
  };

  // A non-empty Accesible other than "0" chooses plain mode, and so do an empty TERM or exactly
  // "dumb", even with "0"; "dumb-ish" does not match. The empty Caps leave terminal capabilities
  // out of the decision.
  for (const Case& c :
       {Case{"", "xterm-256color", false}, Case{"0", "xterm", false},
        Case{"1", "xterm-256color", true}, Case{"sí", "screen", true}, Case{"", "dumb", true},
        Case{"", "", true}, Case{"0", "dumb", true}, Case{"", "dumb-ish", false}}) {
    EXPECT_EQ(WantsPlainMode(c.Accesible, c.Term, term::Caps{}), c.Plain)
        << c.Accesible << " / " << c.Term;
  }
}

TEST(WantsPlainMode, AnEntryWithoutCursorAddressing) {
  // With an entry found, plain mode depends only on whether the terminal can address the cursor.
  term::Caps glass;
  glass.Found = true;
  glass.CursorAddress = false;
  EXPECT_TRUE(WantsPlainMode("", "glasstty", glass));
  glass.CursorAddress = true;
  EXPECT_FALSE(WantsPlainMode("", "glasstty", glass));
}

}  // namespace
}  // namespace dravont::plain::testing
