// A whole run over a fuzzed deaths file, with small reference tables that
// hold the awkward forms (a ";" in a libelle, an empty line, legacy chains).
// Every written line must be whole and well formed, in record order.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "chemins.h"
#include "erreurs.h"
#include "octets.h"
#include "ouverture.h"
#include "outils_fuzz.h"
#include "reponses_fuzz.h"
#include "traitement.h"

using namespace obitrans;
using namespace obitrans::fuzz;

namespace {

void EcritTables() {
  EcritFichier(DossierFuzz() / "dico_communes.csv",
               "25056;Besan\xE7on;25;L25\r\n"
               "25001;Abbans;25;L;avec;points-virgules\n"
               "\n"
               "75056;Paris;75;L75\n"
               "78646;Versailles;78;L78\n"
               "2A004;Ajaccio;2A;L2A\n"
               "99100;Alg\xE9rie;99;Etranger\n"
               "25056;Besan\xE7on bis;25;L25 bis");
  EcritFichier(DossierFuzz() / "dico_corse.csv", "20004;2A004\n20005;\n");
  EcritFichier(DossierFuzz() / "dico_seine.csv", "75101;75056\n75999;78646\n");
  EcritFichier(DossierFuzz() / "dico_yvelines.csv", "78646;78646\n78001;25056\n");
}

struct Releve : RapportTraitement {
  explicit Releve(const Contexte& contexte) : contexte(contexte), sorties{contexte.CheminSortie} {}
  void ActeEcrit(std::int64_t numero) override { ecrits.push_back(numero); }
  void PartieChangee(std::string_view label) override {
    sorties.push_back(contexte.CheminSortie);
    const int partie = static_cast<int>(sorties.size());
    Exige(label == std::string{'m', char('0' + partie / 10), char('0' + partie % 10)},
          "part labels follow m02, m03, ...");
  }
  void ActesComptes(std::int64_t nombre) override { comptes = nombre; }
  void LigneErreur(std::string_view ligne) override { erreurs.emplace_back(ligne); }

  const Contexte& contexte;
  std::vector<std::string> erreurs;
  std::vector<std::string> sorties;
  std::vector<std::int64_t> ecrits;
  std::int64_t comptes = -1;
};

// The tail every line ends with: sex letter, one space, 21 empty fields, the
// record number, an empty last field.
bool FinDeLigne(std::string_view ligne, std::int64_t numero) {
  std::string fin = "; ;;;;;;;;;;;;;;;;;;;;;;";
  AjouteNombre(fin, numero);
  fin += ';';
  if (ligne.size() < fin.size() + 2 || ligne.substr(ligne.size() - fin.size()) != fin) return false;
  const std::string_view sexe = ligne.substr(ligne.size() - fin.size() - 2, 2);
  return sexe == ";M" || sexe == ";F";
}

std::string LitFichier(const std::filesystem::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  Exige(flux.is_open(), "every output file exists");
  return std::string(std::istreambuf_iterator<char>(flux), {});
}

// Checks every line of the output files, in order, against the records the
// run reported written.
void VerifieSorties(const Releve& releve) {
  std::size_t suivant = 0;
  for (const std::string& sortie : releve.sorties) {
    const auto chemin = CheminNatif(sortie);
    const std::string contenu = LitFichier(chemin);
    std::string_view reste = contenu;
    while (!reste.empty()) {
      const std::size_t lf = reste.find('\n');
      Exige(lf != std::string_view::npos && lf > 0 && reste[lf - 1] == '\r', "every line ends with CR LF");
      const std::string_view ligne = reste.substr(0, lf - 1);
      reste.remove_prefix(lf + 1);
      Exige(ligne.find('\r') == std::string_view::npos, "a line holds no CR before its end");
      Exige(CommencePar(ligne, "NIMEGUEV3_BASE;\xA7"), "a line starts with NIMEGUEV3_BASE;\xA7");
      Exige(std::ranges::count(ligne, ';') >= 38, "a line has at least 38 separators");
      Exige(suivant < releve.ecrits.size(), "no more lines than records written");
      Exige(FinDeLigne(ligne, releve.ecrits[suivant++]), "a line ends with its sex letter and record number");
    }
    std::filesystem::remove(chemin);
  }
  Exige(suivant == releve.ecrits.size(), "one line for each record written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static std::optional<TablesLieux> tables;  // loaded once, as for the program's life
  if (!tables) EcritTables();
  if (taille == 0) return 0;

  const std::uint8_t controle = donnees[0];
  Reponses reponses;
  reponses.mensuel = controle & 1;
  if (controle & 2) reponses.departement = (controle & 4) ? "25" : "00";
  const bool brut = controle & 8;  // the whole file from the input, header line included
  const bool fixe = controle & 16;  // otherwise the fixed-width form, from a recognised first record
  std::string contenu;
  if (!brut)
    // Name (80), sex, birth date, birth place, commune (30), country (30),
    // death date, death place, act number (9).
    contenu = fixe ? "DUPONT*JEAN/" + std::string(68, ' ') + "1" "19300101" "25056" "BESANCON" + std::string(52, ' ') +
                         "20190105" "25056" "000000012\n"
                   : "\"nomprenom\";\"sexe\";\"datenaiss\";\"lieunaiss\";\"commnaiss\";"
                     "\"paysnaiss\";\"datedeces\";\"lieudeces\";\"actedeces\"\n";
  contenu.append(Octets(donnees + 1, taille - 1));
  const auto chemin = DossierFuzz() / "deces.csv";
  EcritFichier(chemin, contenu);

  static Contexte contexte;  // its reader keeps its 1 MiB block from one input to the next
  try {
    OuvreFichierDeces(contexte, CheminUtf8(chemin), reponses);
  } catch (const ErreurFatale&) {
    Exige(brut, "a file with a deaths header line or a fixed-width first record opens");
    return 0;
  }
  Releve releve(contexte);
  const std::int64_t nbErreurs = Traite(contexte, tables, releve);

  Exige(nbErreurs == static_cast<std::int64_t>(releve.erreurs.size()), "the run counts its error lines");
  Exige(releve.comptes == contexte.NbActes, "every record is processed");
  Exige(brut || (contexte.Forme == FormeFichier::LargeurFixe) == fixe, "the form is the one written");
  Exige(reponses.departement.size() > 0 || releve.ecrits.size() == std::size_t(contexte.NbActes),
        "without a filter every record is written");
  for (std::size_t k = 1; k < releve.ecrits.size(); ++k)
    Exige(releve.ecrits[k - 1] < releve.ecrits[k], "records are written in order");
  for (const std::string& ligne : releve.erreurs)
    Exige(CommencePar(ligne, "Erreur date naissance ligne n\xB0 ") ||
              CommencePar(ligne, "Erreur date d\xE9" "c\xE8s ligne n\xB0 ") ||
              CommencePar(ligne, "Code commune de d\xE9" "c\xE8s, ligne n\xB0 "),
          "an error line is one of the three kinds");
  VerifieSorties(releve);
  return 0;
}
