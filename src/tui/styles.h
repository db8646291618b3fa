// The form's theme: six colours from the 256-colour palette and the named
// styles the screen and the field blocks are drawn with. All are constant from
// start-up; how they finally look follows the colour profile in force when a
// style is rendered, so the theme never needs rebuilding. Without colours the
// bars that tell a state apart (title, toggle in force, focused buttons) show
// in reverse video where the terminal has it.
#pragma once

#include "style/style.h"

namespace dravont::tui {

inline constexpr style::Color ColorPrimary{63};     // title bar background
inline constexpr style::Color ColorSecondary{86};   // focus, chosen option, position line
inline constexpr style::Color ColorSuccess{35};     // toggle on, checked boxes, accept button
inline constexpr style::Color ColorError{196};      // errors, cancel button, status line
inline constexpr style::Color ColorMuted{244};      // help, unfocused boxes, unchecked boxes
inline constexpr style::Color ColorHighlight{212};  // counters of hidden fields

extern const style::Style TitleStyle;            // title bar, with a blank line below
extern const style::Style LabelStyle;            // label of an unfocused field
extern const style::Style LabelFocusedStyle;     // label of the focused field
extern const style::Style HelpStyle;             // help texts and key hints
extern const style::Style ErrorStyle;            // a field's error text
extern const style::Style InputBoxFocused;       // frame of a focused control
extern const style::Style InputBoxNormal;        // frame of an unfocused control
extern const style::Style ToggleOnStyle;         // the toggle label of the current state
extern const style::Style ToggleOffStyle;        // the other toggle label
extern const style::Style SelectSelectedStyle;   // the chosen option of a select
extern const style::Style SelectOptionStyle;     // the other options of a select
extern const style::Style CheckboxChecked;       // a checked multiselect option
extern const style::Style CheckboxUnchecked;     // an unchecked multiselect option
extern const style::Style PaginationStyle;       // the position line, with a blank line above
extern const style::Style ScrollIndicatorStyle;  // counters of fields above and below
extern const style::Style ButtonNormal;          // a button without the focus
extern const style::Style ButtonAcceptFocused;   // the accept button with the focus
extern const style::Style ButtonCancelFocused;   // the cancel button with the focus
extern const style::Style StatusMessageStyle;    // the status line, with a blank line above

// True when the terminal shows neither colour nor bold nor reverse video, so
// that states the theme tells apart by them need characters instead.
bool StatesNeedMarks();

}  // namespace dravont::tui
