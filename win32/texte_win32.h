// Windows speaks UTF-16; the core and the window's behaviour speak UTF-8.
// Texts and file names cross here, and only here.
#pragma once

#include <string>
#include <string_view>

namespace obitrans {

std::wstring EnUtf16(std::string_view utf8);
std::string EnUtf8(std::wstring_view utf16);

// A multi-line control's text: its lines end with CR LF.
std::wstring LignesWindows(std::string_view utf8);

}  // namespace obitrans
