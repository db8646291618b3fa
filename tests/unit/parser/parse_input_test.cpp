/*
 * Tests ParseInput, which turns a form definition read through a ByteReader into either a field
 * list or a single error text. Input comes from a StringReader with varied read sizes, a reader
 * that counts requests, a reader that fails after serving good bytes, or OpenFileReader on a real
 * path. The cases cover skipped blank and comment lines, line order and duplicates, line endings,
 * raw bytes, the MaxLineBytes limit, read sizes, shared compiled patterns and how read or open
 * failures are reported.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "parser/line_reader.h"
#include "parser/parser.h"

namespace dravont::parser {
namespace {

// The chunk value goes to StringReader so a test can change how the bytes arrive; the looped tests
// check that the result never depends on it.
text::Result<field::FieldList> parse(std::string text, std::size_t chunk = 0) {
  StringReader in(std::move(text), chunk);
  return ParseInput(in);
}

// Collects each VarName in field order, so a whole parse result can be compared with one
// EXPECT_EQ.
std::vector<std::string> names(const field::FieldList& fields) {
  std::vector<std::string> out;
  for (const auto& f : fields) {
    out.push_back(f->VarName);
  }
  return out;
}

TEST(ParseInput, BlankAndCommentLinesGiveNoFields) {
  // The cases are empty input, line feeds only, comments after spaces or a tab, a whitespace-only
  // line, and a comment with no final line feed; each must succeed with no fields.
  for (const char* text : {"", "\n\n", "# uno\n   # indentado\n\t#tab\n  \n", "#sin fin"}) {
    auto fields = parse(text);
    ASSERT_TRUE(fields) << text;
    EXPECT_TRUE(fields->empty()) << text;
  }
}

TEST(ParseInput, FieldsInLineOrderWithDuplicates) {
  // The label line's empty name gives VarName "", and the last line is read without a line feed. A
  // '#' that is not first is kept: the indented line has no separators, so its trimmed text
  // becomes the name. The second "nombre" does not replace the first.
  auto fields = parse(
      "# Ejemplo de formulario\n"
      "|DATOS DE USUARIO|etiqueta\n"
      "nombre|Nombre|texto|--requerido --minimo 3|Alfonso\n"
      "  x = 1 # not a comment\n"
      "nombre|Otra vez\n"
      "activo|Estado de la cuenta|toggle||Inactivo|Activo");
  ASSERT_TRUE(fields);
  EXPECT_EQ(names(*fields),
            (std::vector<std::string>{"", "nombre", "x = 1 # not a comment", "nombre", "activo"}));
  EXPECT_EQ((*fields)[0]->Type, field::TypeLabel);
  EXPECT_EQ((*fields)[4]->ToggleOn(), "Activo");
}

TEST(ParseInput, CrLfReadsLikeLf) {
  const std::string lf = "a|A|texto||uno\nb|B|select||x,y\n";
  // Same definition with CR LF endings; the CR must not end up in Value or in the option list.
  const std::string crlf = "a|A|texto||uno\r\nb|B|select||x,y\r\n";
  auto one = parse(lf);
  auto two = parse(crlf);
  ASSERT_TRUE(one && two);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[0]->Value, "uno");
  EXPECT_EQ((*two)[1]->Options, (*one)[1]->Options);
}

TEST(ParseInput, LoneCarriageReturnDoesNotEndALine) {
  // A CR not followed by a line feed is ordinary data and stays inside the value.
  auto fields = parse("a|A|texto||x\ry\n");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 1u);
  EXPECT_EQ((*fields)[0]->Value, "x\ry");
}

TEST(ParseInput, ByteOrderMarkIsNotBlank) {
  // The byte order mark is not stripped, so the line does not start with '#' and becomes a text
  // field named with the whole line.
  auto fields = parse("\xEF\xBB\xBF# titulo\n");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 1u);
  EXPECT_EQ((*fields)[0]->VarName, "\xEF\xBB\xBF# titulo");
  EXPECT_EQ((*fields)[0]->Type, field::TypeText);
}

TEST(ParseInput, InvalidBytesAndNulPassThrough) {
  // Subtracting one drops only the array's terminator, so the NUL bytes inside reach the parser;
  // the expected strings need explicit lengths for the same reason.
  const char text[] = "a\xff\0b|L\xc3|texto||v\0\xfe\n";
  auto fields = parse(std::string(text, sizeof text - 1));
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 1u);
  EXPECT_EQ((*fields)[0]->VarName, std::string("a\xff\0b", 4));
  EXPECT_EQ((*fields)[0]->Value, std::string("v\0\xfe", 3));
}

// A line of `bytes` bytes before its ending, tagged so the field can be found.
std::string longLine(std::size_t bytes) {
  // The result is exactly `bytes` long, and the field's Label holds the bytes - 2 x's.
  return "n|" + std::string(bytes - 2, 'x');
}

TEST(ParseInput, LineLimitCountsTheLineFeed) {
  for (std::size_t chunk : {std::size_t{0}, std::size_t{1000}, std::size_t{65535}}) {
    // MaxLineBytes - 1 bytes plus the line feed is exactly MaxLineBytes, the largest line that
    // fits; its Label is (MaxLineBytes - 1) - 2 = MaxLineBytes - 3.
    auto fits = parse("a\n" + longLine(MaxLineBytes - 1) + "\nb\n", chunk);
    ASSERT_TRUE(fits) << fits.error();
    EXPECT_EQ(names(*fits), (std::vector<std::string>{"a", "n", "b"}));
    EXPECT_EQ((*fits)[1]->Label.size(), MaxLineBytes - 3);

    // A last line with no ending is measured as if it had one, so MaxLineBytes - 1 bytes still
    // fits.
    auto lastWithoutEnding = parse(longLine(MaxLineBytes - 1), chunk);
    ASSERT_TRUE(lastWithoutEnding);
    EXPECT_EQ(lastWithoutEnding->size(), 1u);

    // Each case is one byte over: MaxLineBytes plus line feed, MaxLineBytes with no ending,
    // MaxLineBytes - 1 plus CR LF (the CR counts), and a far longer line.
    for (const std::string& text :
         {"a\n" + longLine(MaxLineBytes) + "\n", longLine(MaxLineBytes),
          longLine(MaxLineBytes - 1) + "\r\n", "a\n" + longLine(200000) + "\nb\n"}) {
      auto tooLong = parse(text, chunk);
      ASSERT_FALSE(tooLong) << text.size();
      EXPECT_NE(tooLong.error().find("too long"), std::string::npos) << tooLong.error();
    }
  }
}

// The buffer takes large reads and moves the pending line to its front, so
// the limit must hold wherever a line falls, and no line may be cut or lost.
TEST(ParseInput, LongLinesAnywhereInALongInput) {
  std::string head;
  // Lines of varying length (0 to 96 y's) put line boundaries at many offsets relative to the read
  // sizes, and the total passes three times MaxLineBytes.
  for (int i = 0; head.size() < 3 * MaxLineBytes + 123; ++i) {
    head +=
        "c" + std::to_string(i) + "|" + std::string(static_cast<std::size_t>(i % 97), 'y') + "\n";
  }
  const std::size_t headLines =
      static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n'));
  for (std::size_t chunk : {std::size_t{0}, std::size_t{7}, std::size_t{40000}}) {
    // Finding "c0" right after the long line proves the line that follows is neither merged nor
    // dropped, and the final "z" has no ending.
    auto fits = parse(head + longLine(MaxLineBytes - 1) + "\n" + head + "z", chunk);
    ASSERT_TRUE(fits) << fits.error();
    ASSERT_EQ(fits->size(), 2 * headLines + 2);
    EXPECT_EQ((*fits)[headLines]->Label.size(), MaxLineBytes - 3);
    EXPECT_EQ((*fits)[headLines + 1]->VarName, "c0");
    EXPECT_EQ(fits->back()->VarName, "z");

    // One over-long line in the middle fails the whole parse, not just that line.
    auto tooLong = parse(head + longLine(MaxLineBytes) + "\n" + head, chunk);
    ASSERT_FALSE(tooLong);
    EXPECT_NE(tooLong.error().find("too long"), std::string::npos);
  }
}

// Records how much each read asks for.
class CountingReader final : public ByteReader {
 public:
  explicit CountingReader(std::string data) : in_(std::move(data)) {}

  // Records the requested size before passing the call on, so asked lists every request in order.
  text::Result<std::size_t> Read(char* buf, std::size_t n) override {
    asked.push_back(n);
    return in_.Read(buf, n);
  }

  std::vector<std::size_t> asked;

 private:
  StringReader in_;
};

TEST(ParseInput, AsksForLargePieces) {
  std::string text;
  // Twenty thousand lines make the input many times larger than one read.
  for (int i = 0; i < 20000; ++i) {
    text += "campo" + std::to_string(i) + "|Campo|texto||valor\n";
  }
  CountingReader in(text);
  auto fields = ParseInput(in);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->size(), 20000u);
  // The first read is sized for a short definition; once it comes back full,
  // every read asks for a large piece.
  ASSERT_GT(in.asked.size(), 2u);
  // Starts at index 1 because the first request may be small; ASSERT_GT above guarantees there are
  // later reads to check.
  for (std::size_t i = 1; i < in.asked.size(); ++i) {
    EXPECT_GE(in.asked[i], 64u * 1024u) << i;
  }
}

// Fields with the same pattern text share one compiled pattern.
TEST(ParseInput, FieldsShareCompiledPatternsByText) {
  // Lines a and b use the same pattern text, c uses another, and d and e use one that RE2 cannot
  // compile.
  auto fields = parse(
      "a|A|texto|--regex ^[0-9]+$\n"
      "b|B|texto|--regex ^[0-9]+$\n"
      "c|C|texto|--regex ^[a-z]+$\n"
      "d|D|texto|--regex [0-9\n"
      "e|E|texto|--regex [0-9\n");
  ASSERT_TRUE(fields);
  const auto& f = *fields;
  ASSERT_TRUE(f[0]->Regex());
  EXPECT_EQ(f[0]->Regex().get(), f[1]->Regex().get());
  EXPECT_NE(f[0]->Regex().get(), f[2]->Regex().get());
  EXPECT_EQ(f[2]->Regex()->pattern(), "^[a-z]+$");
  // An uncompilable pattern does not fail the parse: Regex() is empty while RegexStr keeps the
  // text.
  EXPECT_FALSE(f[3]->Regex());
  EXPECT_FALSE(f[4]->Regex());
  EXPECT_EQ(f[4]->RegexStr(), "[0-9");
  // Validation on b goes through the pattern object it shares with a.
  f[1]->Value = "12a";
  EXPECT_FALSE(f[1]->Validate());
  f[0]->Value = "12";
  EXPECT_TRUE(f[0]->Validate());
}

// Hands out some good bytes, then fails.
class FailingReader final : public ByteReader {
 public:
  // The first call copies at most n bytes of three short lines and returns the count; every later
  // call fails.
  text::Result<std::size_t> Read(char* buf, std::size_t n) override {
    if (served_) {
      return text::Error{"read /dev/fake: Input/output error"};
    }
    served_ = true;
    const std::string good = "a|A\nb|B\nc|C\n";
    const std::size_t take = std::min(n, good.size());
    good.copy(buf, take);
    return take;
  }

 private:
  bool served_ = false;
};

// The good lines read before the failure are discarded; only the reader's error text comes back,
// unchanged.
TEST(ParseInput, FailureAfterGoodLinesReturnsOnlyTheError) {
  FailingReader in;
  auto fields = ParseInput(in);
  ASSERT_FALSE(fields);
  EXPECT_EQ(fields.error(), "read /dev/fake: Input/output error");
}

TEST(ParseInput, DirectoryOpensButFailsToRead) {
  char dir[] = "/tmp/dravont_dirXXXXXX";
  // mkdtemp replaces the X's in place, so dir holds the real path used in the expected message.
  ASSERT_NE(::mkdtemp(dir), nullptr);
  // Opening a directory succeeds; the failure only appears on read, reported as "read <path>:
  // <reason>".
  auto reader = OpenFileReader(dir);
  ASSERT_TRUE(reader) << reader.error();
  auto fields = ParseInput(**reader);
  ASSERT_FALSE(fields);
  EXPECT_EQ(fields.error(), std::string("read ") + dir + ": Is a directory");
  ::rmdir(dir);
}

TEST(ParseInput, ReadsAFileThroughItsDescriptor) {
  char path[] = "/tmp/dravont_defXXXXXX";
  // mkstemp creates and opens the file; it is closed before OpenFileReader reopens it by path.
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text = "edad|Edad|numero|--minimo 18|25\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  auto reader = OpenFileReader(path);
  ASSERT_TRUE(reader);
  auto fields = ParseInput(**reader);
  ::unlink(path);
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 1u);
  EXPECT_EQ((*fields)[0]->MinValue(), 18.0);
}

TEST(OpenFileReader, MissingFileNamesOperationPathAndReason) {
  auto reader = OpenFileReader("/nonexistent/dravont.txt");
  ASSERT_FALSE(reader);
  // Open failures follow the same "<operation> <path>: <reason>" format as read failures.
  EXPECT_EQ(reader.error(), "open /nonexistent/dravont.txt: No such file or directory");
}

}  // namespace
}  // namespace dravont::parser
