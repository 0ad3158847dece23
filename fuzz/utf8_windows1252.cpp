// The door of input lines on fuzzed bytes: LigneEnWindows1252 must give what
// the rules, written apart from it, give; and on a valid line, the same bytes
// as Utf8VersWindows1252, which file names go through.
#include <string>

#include "outils_fuzz.h"
#include "reference_utf8.h"
#include "windows1252.h"

using namespace obitrans;
using namespace obitrans::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view brute = Octets(donnees, taille);
  static std::string ligne;  // keeps its capacity, as the reader's does
  ligne.assign(brute);
  LigneEnWindows1252(ligne);
  Exige(ligne == LigneAttendueEnWindows1252(brute), "a line is converted as the rules state");
  if (ligne != brute) {
    Exige(ligne == Utf8VersWindows1252(brute), "lines and file names are converted alike");
    Exige(ligne.size() < brute.size(), "a converted line is shorter: it held a character of two bytes or more");
  }
  return 0;
}
