// Keys as a terminal sends them, for tests that type into the real binary.
#pragma once

namespace dravont::e2e {

inline constexpr const char* Tab = "\t";
inline constexpr const char* Enter = "\r";
inline constexpr const char* Esc = "\x1b";
inline constexpr const char* F2 = "\x1bOQ";
inline constexpr const char* F3 = "\x1bOR";
inline constexpr const char* Right = "\x1b[C";
inline constexpr const char* CtrlC = "\x03";
inline constexpr const char* CtrlD = "\x04";
inline constexpr const char* CtrlE = "\x05";
inline constexpr const char* CtrlU = "\x15";  // clears the text before the cursor

}  // namespace dravont::e2e
