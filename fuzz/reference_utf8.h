// The door of input lines as the rules state it, written apart from the
// core's own decoder so that the fuzz targets can hold one against the other.
#pragma once

#include <string>
#include <string_view>

namespace obitrans::fuzz {

// A line that is well-formed UTF-8 by Unicode's table of byte sequences and
// holds a byte from 0x80 up becomes one byte a character: the byte that
// Windows1252VersUtf8 turns into that character; else the byte of its plain
// form in the generated table (translitteration.h); else "?". Any other
// line stays as it is.
std::string LigneAttendueEnWindows1252(std::string_view ligne);

}  // namespace obitrans::fuzz
