// The fast, threaded run against the exact one over a fuzzed deaths file:
// the same output files, error lines and reports, with blocks small enough
// that lines straddle reads, in the mode that the first input byte chooses,
// and at times with lines so short a limit that some are too long.
#include <optional>
#include <string>

#include "chemins.h"
#include "differentiel.h"
#include "erreurs.h"
#include "ouverture.h"
#include "outils_fuzz.h"
#include "reponses_fuzz.h"

using namespace obitrans;
using namespace obitrans::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static std::optional<TablesLieux> tables;  // loaded once, as for the program's life
  if (!tables) {
    differentiel::EcritTables(DossierFuzz());
    tables = ChargeTables(CheminUtf8(DossierFuzz()) + "/");
  }
  if (taille < 2) return 0;
  const std::uint8_t controle = donnees[0];
  Reponses reponses;
  reponses.mensuel = controle & 1;
  if (controle & 2) reponses.departement = (controle & 4) ? "25" : "00";
  const int fils = (controle & 8) ? ((controle & 16) ? 3 : 2) : 1;
  const std::size_t tailleBlocs = 1 + donnees[1] % 64;
  const auto chemin = DossierFuzz() / "deces.csv";
  EcritFichier(chemin, Octets(donnees + 2, taille - 2));

  Contexte contexte;
  if (controle & 32) contexte.LongueurMaxLigne = 16 + donnees[1] % 256;
  try {
    OuvreFichierDeces(contexte, CheminUtf8(chemin), reponses);
  } catch (const ErreurFatale&) {
    return 0;  // not a deaths file in either form
  }
  const differentiel::Issue attendue = differentiel::TraiteExact(contexte, *tables);
  const differentiel::Issue obtenue = differentiel::TraiteReel(contexte, tables, fils, tailleBlocs);
  Exige(differentiel::Difference(attendue, obtenue).empty(), "the fast run makes the exact run's bytes");
  return 0;
}
