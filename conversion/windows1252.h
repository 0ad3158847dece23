// Windows-1252 <-> UTF-8, used only at the edges: file names written into the
// import lines, and the error list as the window shows it.
#pragma once

#include <string>
#include <string_view>

namespace obitrans {

// Every byte becomes one character: 0x80-0x9F through the Windows-1252 table
// (its five unassigned bytes as the Latin-1 control of the same value), the
// rest as Latin-1.
std::string Windows1252VersUtf8(std::string_view octets);

// Each character that Windows-1252 holds becomes its byte; any other
// character, and any byte that is not valid UTF-8, becomes "?".
std::string Utf8VersWindows1252(std::string_view utf8);

}  // namespace obitrans
