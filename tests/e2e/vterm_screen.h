// A terminal screen for tests, kept by libvterm: bytes a program draws go in,
// and the test reads back the text of each row, the attributes of a cell and
// the cursor. What the emulated terminal answers (a cursor-position report,
// for instance) is kept for the caller to send back to the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace dravont::e2e {

// One cell as the terminal shows it.
struct Cell {
  std::string Chars;  // UTF-8; empty for a blank cell
  int Width = 1;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Reverse = false;
  int Fg = -1;  // palette index of the foreground; -1 for the default colour
  int Bg = -1;  // palette index of the background; -1 for the default colour
};

class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Feeds bytes written to the terminal.
  void Write(std::string_view bytes);
  // Changes the screen's size (the emulator reflows nothing).
  void Resize(int rows, int cols);

  int Rows() const { return rows_; }

  int Cols() const { return cols_; }

  // The text of one row, wide characters once, trailing blanks removed.
  std::string Row(int row) const;
  // Every row.
  std::vector<std::string> Lines() const;
  // The rows joined with "\n", trailing empty rows left out.
  std::string Text() const;
  // The cell at `row`, `col`.
  Cell CellAt(int row, int col) const;
  // The cursor's row and column.
  int CursorRow() const;
  int CursorCol() const;

  bool CursorVisible() const { return cursorVisible_; }

  // The bytes the terminal has answered since the last call.
  std::string TakeReplies();

 private:
  static void onOutput(const char* bytes, std::size_t len, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 0;
  int cols_ = 0;
  bool cursorVisible_ = true;
  std::string replies_;
};

}  // namespace dravont::e2e
