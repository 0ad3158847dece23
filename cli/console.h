// What differs between a Windows console and a Unix terminal: how the
// arguments arrive, how UTF-8 text reaches the screen, and whether a progress
// bar can be redrawn in place.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace obitrans {

// The arguments after the program's name, in UTF-8. Windows hands `main` its
// arguments in the ANSI code page, where a name such as "décès 2019.csv" may
// not survive: there the program starts at `wmain`, which has them in UTF-16.
#ifdef _WIN32
std::vector<std::string> ArgumentsUtf8(int argc, wchar_t** argv);
#else
std::vector<std::string> ArgumentsUtf8(int argc, char** argv);
#endif

// True when standard error, or standard output, is a console or a
// terminal; never for a file, a pipe, or Windows' NUL device.
bool ErreurSurConsole();
bool SortieSurConsole();

// The columns the program's text may fill: COLUMNS when it holds a number,
// as for the GNU programs, else the width of the console or terminal that
// standard output or standard error shows on, else 80. Read once, at start.
int LargeurConsole();

// While it lives, the program's UTF-8 on std::cout and std::cerr shows as
// written. A Windows console is given it as UTF-16 text, whatever its code
// page and whatever the C runtime would make of the bytes; a file or a pipe
// gets the UTF-8 bytes, as a Unix terminal does.
class ConsoleUtf8 {
 public:
  ConsoleUtf8();
  ~ConsoleUtf8();
  ConsoleUtf8(const ConsoleUtf8&) = delete;
  ConsoleUtf8& operator=(const ConsoleUtf8&) = delete;

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

}  // namespace obitrans
