// A program run on a pseudo-terminal, as a user at a terminal runs it, and
// what that terminal then shows. Linux only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace obitrans::test {

struct SurTerminal {
  int statut = -1;     // exit status; -1 when the program did not exit by itself
  std::string octets;  // everything written to the terminal, in order
};

struct Terminal {
  int colonnes = 80;
  const char* columns = nullptr;      // the value of COLUMNS; unset when null
  std::uint64_t tailleFichierMax = 0;  // the largest file the program may write; 0: no limit
};

// Runs `programme` with standard output and standard error on a new
// terminal, standard input empty.
SurTerminal LanceSurTerminal(const std::string& programme, const std::vector<std::string>& arguments,
                             const Terminal& terminal = {});

// The lines the terminal shows once `octets` are written to it: a carriage
// return goes back to the line's start, a line feed to the next line, and
// text written over text replaces it. Spaces at the ends of lines are
// dropped, and lines left blank with them.
std::vector<std::string> Ecran(const std::string& octets);

// Columns a UTF-8 text takes: one per character.
std::size_t Colonnes(const std::string& texte);

}  // namespace obitrans::test
