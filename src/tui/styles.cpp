/*
 * Builds every named style of the theme as a constant ready at compile time, from the header's
 * palette and four fixed greys kept private here. Four styles set MonoReverse: the title bar, the
 * toggle label in force and the two focused buttons. Without colour, those bars can still stand
 * out. StatesNeedMarks tells when even bold and reverse video are missing, the one case where
 * toggle labels need character marks.
 */
#include "tui/styles.h"

namespace dravont::tui {

namespace {

// Fixed greys and white of the palette that the theme uses directly.
constexpr style::Color white{255};      // text on a coloured background
constexpr style::Color labelGrey{252};  // label text
// Paired with darkGrey as foreground and background in both ToggleOffStyle and ButtonNormal, so an
// inactive toggle label and an unfocused button look alike.
constexpr style::Color dimGrey{250};    // text of inactive toggles, buttons and options
constexpr style::Color darkGrey{238};   // background of inactive toggles and buttons

}  // namespace

// constinit: the styles are ready before any other static initialiser runs,
// so code that renders during start-up finds them built.
constinit const style::Style TitleStyle{.Foreground = white,
                                        .Background = ColorPrimary,
                                        .Bold = true,
                                        .PaddingLeft = 1,
                                        .PaddingRight = 1,
                                        .MarginBottom = 1,
                                        .MonoReverse = true};

constinit const style::Style LabelStyle{.Foreground = labelGrey, .Bold = true};

// The same colour as the focused frame's border, so the focused label and its control read as one
// block.
constinit const style::Style LabelFocusedStyle{.Foreground = ColorSecondary, .Bold = true};

constinit const style::Style HelpStyle{.Foreground = ColorMuted, .Italic = true};

constinit const style::Style ErrorStyle{.Foreground = ColorError, .Bold = true};

// The focused and normal frames differ only in border colour and share their padding, so a control
// keeps its width when the focus moves. Each border adds the top and bottom lines that fieldHeight
// counts as FrameLines.
constinit const style::Style InputBoxFocused{
    .Border = true, .BorderColor = ColorSecondary, .PaddingLeft = 1, .PaddingRight = 1};

constinit const style::Style InputBoxNormal{
    .Border = true, .BorderColor = ColorMuted, .PaddingLeft = 1, .PaddingRight = 1};

// Both toggle styles pad one column per side, so swapping them when the state flips does not shift
// the control.
constinit const style::Style ToggleOnStyle{.Foreground = white,
                                           .Background = ColorSuccess,
                                           .Bold = true,
                                           .PaddingLeft = 1,
                                           .PaddingRight = 1,
                                           .MonoReverse = true};

constinit const style::Style ToggleOffStyle{
    .Foreground = dimGrey, .Background = darkGrey, .PaddingLeft = 1, .PaddingRight = 1};

constinit const style::Style SelectSelectedStyle{
    .Foreground = ColorSecondary, .Bold = true, .Underline = true};

constinit const style::Style SelectOptionStyle{.Foreground = dimGrey};

constinit const style::Style CheckboxChecked{.Foreground = ColorSuccess, .Bold = true};

constinit const style::Style CheckboxUnchecked{.Foreground = ColorMuted};

// MarginTop gives the blank line above the position line; StatusMessageStyle does the same for the
// status line.
constinit const style::Style PaginationStyle{
    .Foreground = ColorSecondary, .Bold = true, .MarginTop = 1};

constinit const style::Style ScrollIndicatorStyle{.Foreground = ColorHighlight, .Italic = true};

// All three button styles pad two columns per side, so a button keeps its width when it gains or
// loses the focus.
constinit const style::Style ButtonNormal{
    .Foreground = dimGrey, .Background = darkGrey, .PaddingLeft = 2, .PaddingRight = 2};

constinit const style::Style ButtonAcceptFocused{.Foreground = white,
                                                 .Background = ColorSuccess,
                                                 .Bold = true,
                                                 .PaddingLeft = 2,
                                                 .PaddingRight = 2,
                                                 .MonoReverse = true};

constinit const style::Style ButtonCancelFocused{.Foreground = white,
                                                 .Background = ColorError,
                                                 .Bold = true,
                                                 .PaddingLeft = 2,
                                                 .PaddingRight = 2,
                                                 .MonoReverse = true};

constinit const style::Style StatusMessageStyle{
    .Foreground = ColorError, .Bold = true, .MarginTop = 1};

// All three tests must fail. Colour, or the bold and MonoReverse that ToggleOnStyle sets, already
// sets the label in force apart from the other.
bool StatesNeedMarks() {
  return style::CurrentProfile() == style::Profile::NoColor && !style::Shows(style::AttrBold) &&
         !style::Shows(style::AttrReverse);
}

}  // namespace dravont::tui
