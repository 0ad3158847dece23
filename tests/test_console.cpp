// obitrans-cli at a terminal: the progress bar never shares a line with an
// error line or a message, a batch heads each file's error lines, and the
// help fits the terminal's width without cutting a word. Linux only: the
// program is given a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "chemins.h"
#include "fixtures_deces.h"
#include "noms_sortie.h"
#include "processus.h"
#include "terminal.h"

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;

const std::string kBon =
    Enregistrement({"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "1"});
const std::string kDateCourte =
    Enregistrement({"DURAND*PAUL/", "1", "1930", "25056", "BESANCON", "", "20190105", "25056", "2"});

// The three lines of a run's summary.
std::vector<std::string> Resume(const DossierTemporaire& dossier, const std::string& nom, const std::string& compte) {
  return {nom + " : " + compte, "  tables : " + dossier.DossierUtf8() + " (à côté du fichier de décès)",
          "  -> " + CheminSortieInitial(dossier.DossierUtf8(), "", nom)};
}

// A batch of three on one terminal: a file with error lines, one without,
// and one that is not a deaths file. The bar is drawn at each file's first
// record and again after each error line; the screen keeps only whole lines.
TEST(Terminal, ErrorLinesAndMessagesNeverShareALineWithTheBar) {
  DossierTemporaire dossier;
  EcritTables(dossier, Cp1252("25056;Besançon;25;L25\r\n"));
  std::vector<std::string> actes(300, kBon);
  for (const int numero : {1, 150, 300}) actes[numero - 1] = kDateCourte;
  const std::string a = CheminUtf8(dossier.Ecrit("a.csv", FichierDeces(actes)));
  const std::string b = CheminUtf8(dossier.Ecrit("b.csv", FichierDeces({kBon, kBon})));
  const std::string c = CheminUtf8(dossier.Ecrit("c.csv", "pas un fichier de décès\r\n"));

  const SurTerminal r = LanceSurTerminal(OBITRANS_CLI, {a, b, c});
  EXPECT_EQ(r.statut, 2);
  // Not counted first, the records are not known before the end: the bar goes by the bytes read.
  EXPECT_NE(r.octets.find("] 1\r"), std::string::npos) << "no bar drawn:\n" << r.octets;
  EXPECT_NE(r.octets.find("] 150\r"), std::string::npos) << "the bar not back after an error line:\n" << r.octets;
  std::vector<std::string> attendu = {"== " + a + " ==",
                                      "Erreur date naissance ligne n° 1 : 1930 de DURAND Paul",
                                      "Erreur date naissance ligne n° 150 : 1930 de DURAND Paul",
                                      "Erreur date naissance ligne n° 300 : 1930 de DURAND Paul"};
  for (const std::string& ligne : Resume(dossier, "a.csv", "300 actes, 300 lignes écrites, 3 lignes d'erreur"))
    attendu.push_back(ligne);
  for (const std::string& ligne : Resume(dossier, "b.csv", "2 actes, 2 lignes écrites, 0 ligne d'erreur"))
    attendu.push_back(ligne);
  attendu.push_back(c + " : Ce n'est pas un fichier décès de l'INSEE!");
  EXPECT_EQ(Ecran(r.octets), attendu) << r.octets;
}

// The file is read once, not counted first: the bar goes by the bytes read
// and shows the records so far. Monthly parts need the count: the bar then
// shows the total too.
TEST(Terminal, TheBarShowsATotalOnlyWhenTheRecordsWereCounted) {
  DossierTemporaire dossier;
  EcritTables(dossier, Cp1252("25056;Besançon;25;L25\r\n"));
  const std::string deces = CheminUtf8(dossier.Ecrit("deces.csv", FichierDeces(std::vector(30'000, kBon))));

  const SurTerminal lu = LanceSurTerminal(OBITRANS_CLI, {"--fils", "1", deces});
  EXPECT_EQ(lu.statut, 0);
  const std::size_t premier = lu.octets.find("] 1\r");
  ASSERT_NE(premier, std::string::npos) << lu.octets;
  const std::string barre = lu.octets.substr(premier - 25, 25);
  EXPECT_LT(std::count(barre.begin(), barre.end(), '#'), 25) << "3 MB, and only the first read: " << barre;

  const SurTerminal compte = LanceSurTerminal(OBITRANS_CLI, {"--mensuel", deces});
  EXPECT_EQ(compte.statut, 0);
  EXPECT_NE(compte.octets.find("] 1 / 30000"), std::string::npos) << compte.octets;
}

// A write that fails part-way through (past the largest file allowed): the
// message takes the bar's line and says why in French.
TEST(Terminal, AFailureSaysWhyInFrenchOnALineOfItsOwn) {
  DossierTemporaire dossier;
  EcritTables(dossier, "25056;Besan\xE7on;25;" + std::string(500, 'L') + "\r\n");
  const std::string deces = CheminUtf8(dossier.Ecrit("deces.csv", FichierDeces(std::vector(2000, kBon))));

  const SurTerminal r = LanceSurTerminal(OBITRANS_CLI, {deces}, {.tailleFichierMax = 300'000});
  EXPECT_EQ(r.statut, 1);
  EXPECT_NE(r.octets.find("] 1\r"), std::string::npos) << "no bar drawn:\n" << r.octets;
  const std::string sortie =
      CheminUtf8(CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", "deces.csv")).filename());
  EXPECT_EQ(Ecran(r.octets),
            std::vector<std::string>{deces + " : Écriture impossible dans le fichier « " + sortie +
                                     " » : Fichier trop gros"})
      << r.octets;
}

// The help within the width, its texts whole once their line breaks are
// taken out: a pseudo-terminal's columns, COLUMNS over them, 80 for a file.
TEST(Terminal, TheHelpIsCutAtWordBoundariesToTheWidth) {
  struct Cas {
    int colonnes;            // the terminal's; 0: the help goes to a file
    const char* columns;     // COLUMNS
    std::size_t largeur;     // every line fewer columns than this
  };
  for (const Cas& cas : {Cas{60, nullptr, 60}, Cas{120, "45", 45}, Cas{0, nullptr, 80}}) {
    SCOPED_TRACE(testing::Message() << cas.colonnes << " columns, COLUMNS=" << (cas.columns ? cas.columns : "unset"));
    std::vector<std::string> lignes;
    if (cas.colonnes > 0) {
      const SurTerminal r =
          LanceSurTerminal(OBITRANS_CLI, {"--help"}, {.colonnes = cas.colonnes, .columns = cas.columns});
      ASSERT_EQ(r.statut, 0);
      lignes = Ecran(r.octets);
    } else {
      DossierTemporaire flux;
      ASSERT_EQ(LanceProgramme(OBITRANS_CLI, {"--help"}, flux.Chemin() / "sortie", flux.Chemin() / "erreur"), 0);
      std::istringstream sortie(LitTout(flux.Chemin() / "sortie"));
      for (std::string ligne; std::getline(sortie, ligne);) lignes.push_back(ligne);
    }
    std::string texte;  // the help with every run of spaces and line ends made one space
    for (const std::string& ligne : lignes) {
      EXPECT_LT(Colonnes(ligne), cas.largeur) << ligne;
      for (std::size_t i = 0; i < ligne.size(); ++i)
        if (ligne[i] != ' ' || (!texte.empty() && texte.back() != ' ')) texte += ligne[i];
      if (!texte.empty() && texte.back() != ' ') texte += ' ';
    }
    for (const char* entier :
         {"Convertit les fichiers annuels de décès de l'INSEE en lignes d'import, sans fenêtre.",
          "Utilisation\u00A0: obitrans-cli [OPTIONS] FICHIER...", "Options\u00A0:",
          "--departement CODE N'écrit que les décès nés ou morts dans ce département (code tel quel)",
          "--tables DOSSIER Lit les quatre tables de référence dans ce dossier plutôt qu'à côté de chaque fichier"})
      EXPECT_NE(texte.find(entier), std::string::npos) << entier << "\nin:\n" << texte;
    EXPECT_EQ(texte.find("--fils"), std::string::npos) << texte;
  }
}

}  // namespace
}  // namespace obitrans::test
