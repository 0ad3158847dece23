// One line of a reference file, split as a communes line and as a pair of
// codes: the parts rejoined give back the line.
#include <algorithm>
#include <string>

#include "octets.h"
#include "outils_fuzz.h"
#include "tables_lieux.h"

using namespace obitrans;
using namespace obitrans::fuzz;

namespace {

bool SansSeparateur(std::string_view champ) {
  return champ.find_first_of(std::string_view(";\0", 2)) == std::string_view::npos;
}

// Each of the first three fields takes the bytes before the next ";" (a
// search that stops at the first NUL); a field with no ";" left is empty;
// `libelle` keeps the rest.
void VerifieCommune(std::string_view ligne) {
  const Commune commune = DecoupeCommune(ligne);
  const std::size_t separateurs = std::min<std::size_t>(std::ranges::count(AvantNul(ligne), ';'), 3);
  const std::string_view* champs[] = {&commune.code, &commune.nom, &commune.dept};
  std::string rejointe;
  for (std::size_t k = 0; k < 3; ++k) {
    Exige(SansSeparateur(*champs[k]), "code, nom and dept hold no \";\" and no NUL");
    if (k < separateurs) {
      rejointe.append(*champs[k]).append(";");
    } else {
      Exige(champs[k]->empty(), "a field past the last \";\" is empty");
    }
  }
  rejointe.append(commune.libelle);
  Exige(rejointe == ligne, "a communes line rejoined gives back the line");
}

void VerifieCorrespondance(std::string_view ligne) {
  const Correspondance paire = DecoupeCorrespondance(ligne);
  Exige(SansSeparateur(paire.ancien), "ancien holds no \";\" and no NUL");
  if (Position(ligne, ';') == 0) {
    Exige(paire.ancien.empty() && paire.nouveau == ligne, "without \";\" the whole line is nouveau");
  } else {
    Exige(paire.ancien + ";" + paire.nouveau == ligne, "a pair rejoined gives back the line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view ligne = Octets(donnees, taille);
  VerifieCommune(ligne);
  VerifieCorrespondance(ligne);
  return 0;
}
