// The real obitrans-cli binary on fixture folders: exit statuses, the error
// list on standard output, fatal texts on standard error, options.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "chemins.h"
#include "fixtures_deces.h"
#include "processus.h"
#include "windows1252.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace obitrans {
namespace {

namespace fs = std::filesystem;
using test::Cp1252;
using test::DossierTemporaire;
using test::EcritTables;
using test::Enregistrement;
using test::EnregistrementLargeurFixe;
using test::FichierDeces;
using test::LigneAttendue;
using test::Lignes;
using test::LitTout;

// Common start of the output names; with "-deces.csv" added by Sortie, it gives
// "4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces.csv".
constexpr std::string_view kPrefixe = "4-EXPORT_BASE1_PARTIE4_décès-sépultures";

// One finished run. The two streams stay apart because the tests compare the error list whole,
// while they mostly search the other stream for a single message.
struct Resultat {
  int statut;
  std::string sortie, erreur;  // standard output and standard error
};

// Text as a stream carries it: on Windows, the C runtime ends lines with CR LF.
std::string Texte(std::string octets) {
#ifdef _WIN32
  // Only the CR of each pair is erased, so "a\r\nb" becomes "a\nb" and a CR without LF after it
  // stays.
  for (std::size_t cr; (cr = octets.find("\r\n")) != std::string::npos;) octets.erase(cr, 1);
#endif
  return octets;
}

// Runs the converter with `arguments`; its two streams go to scratch files.
Resultat Execute(const std::vector<std::string>& arguments, const fs::path& programme = OBITRANS_CLI) {
  // The streams get a folder of their own, so their files never turn up in the folder under test,
  // which the fatal cases list entry by entry.
  DossierTemporaire flux;
  const int statut = test::LanceProgramme(programme.string(), arguments, flux.Chemin() / "sortie", flux.Chemin() / "erreur");
  return {statut, Texte(LitTout(flux.Chemin() / "sortie")), Texte(LitTout(flux.Chemin() / "erreur"))};
}

// The only commune most tests know. Codes such as 12345 and 99999 are absent from it, which is
// what makes the second record of kActes fail its lookups.
const std::string kCommunes = Cp1252("25056;Besançon;25;L25\r\n");

// The first record gives no error line. The second gives three: a birth date with only a year, an
// empty death date and an unknown death commune. Its unknown birth commune, 12345, gives none and
// simply comes out as "Inconnue (00)". Tests that count error lines rely on this, so a change to
// either record shifts their totals.
const std::vector<std::string> kActes = {
    Enregistrement({"DUPONT*JEAN-PIERRE/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"}),
    Enregistrement({"DURAND*PAUL/", "1", "1930", "12345", "RODEZ", "", "", "99999", "3"}),
};

// The prefix has accents written in UTF-8, so the whole name goes through CheminNatif before it is
// joined to the folder.
fs::path Sortie(const DossierTemporaire& dossier, std::string_view nom) {
  return dossier.Chemin() / CheminNatif(std::string(kPrefixe) + std::string(nom));
}

// `nbActes` copies of the first record.
std::string Deces(int nbActes) { return FichierDeces(std::vector<std::string>(nbActes, kActes[0])); }

TEST(LigneDeCommande, ConvertsAndListsErrorLinesInUtf8) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path deces = dossier.Ecrit("deces.csv", FichierDeces(kActes));

  const Resultat r = Execute({CheminUtf8(deces)});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // The number is the record's place in kActes, counted from 1. The two spaces before "de" in the
  // second line surround the empty death date, which is shown as it was read.
  EXPECT_EQ(r.sortie,
            "Erreur date naissance ligne n° 2 : 1930 de DURAND Paul\n"
            "Erreur date décès ligne n° 2 :  de DURAND Paul\n"
            "Code commune de décès, ligne n° 2 : 99999 de DURAND Paul\n");
  EXPECT_NE(r.erreur.find("  tables : " + dossier.DossierUtf8() + " (à côté du fichier de décès)\n"), std::string::npos)
      << r.erreur;
  // The whole file is compared, so a line too many fails as well. A full date is turned round,
  // 20190105 to 05/01/2019, while the lone year 1930 stays as it is and an empty date stays empty.
  // The code that was not found is kept in brackets after the act number.
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces.csv")),
            LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 12;DUPONT;Jean Pierre;"
                          "Besançon (25);01/01/1930;M", 1) +
                LigneAttendue("00000;Inconnue;00;Inconnu;D;;;deces.csv;Acte n° 3 (99999);DURAND;Paul;"
                              "Inconnue (00);1930;M", 2));
}

// INSEE's own download: fixed width, UTF-8, no header line. Accented names
// reach the error list, and so standard output, as the text they are.
TEST(LigneDeCommande, ConvertsTheFixedWidthFormAndListsAccentsInUtf8) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  // The record is built in Windows-1252, where each accent is one byte, and only the finished
  // lines are turned into UTF-8. In UTF-8 "É" takes two bytes, so padding counted in bytes after
  // the conversion would leave the name short and shift the fields behind it.
  const std::string ligne = EnregistrementLargeurFixe(
      {Cp1252("MÉIER-MOIÉ*MARIE THÉRÈSE/"), "2", "19250315", "25056", "BESANCON", "", "20190105", "99999", "183"});
  const fs::path deces = dossier.Ecrit("deces-2023.txt", Windows1252VersUtf8(Lignes({ligne, ligne})));

  const Resultat r = Execute({deces.string()});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.sortie,
            "Code commune de décès, ligne n° 1 : 99999 de MÉIER-MOIÉ Marie Thérèse\n"
            "Code commune de décès, ligne n° 2 : 99999 de MÉIER-MOIÉ Marie Thérèse\n");
  const std::string attendue = LigneAttendue(
      "00000;Inconnue;00;Inconnu;D;05/01/2019;;deces-2023.txt;Acte n° 183 (99999);MÉIER-MOIÉ;Marie Thérèse;"
      "Besançon (25);15/03/1925;F", 1);
  // Only the first line is compared byte for byte; the count of two records and two lines is
  // checked through the summary below.
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces-2023.txt")).substr(0, attendue.size()), attendue);
  EXPECT_NE(r.erreur.find("deces-2023.txt : 2 actes, 2 lignes"), std::string::npos) << r.erreur;
}

TEST(LigneDeCommande, DepartmentOptionFiltersAndNamesTheOutput) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path deces = dossier.Ecrit("deces.csv", FichierDeces(kActes));
  // "00" is the department given to places that are not found, so the filter keeps the second
  // record alone.
  const Resultat r = Execute({"--departement", "00", CheminUtf8(deces)});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // The line keeps number 2, the record's place in the deaths file, although it is the first one
  // written.
  EXPECT_EQ(LitTout(Sortie(dossier, "_d00-deces.csv")),
            LigneAttendue("00000;Inconnue;00;Inconnu;D;;;deces.csv;Acte n° 3 (99999);DURAND;Paul;"
                          "Inconnue (00);1930;M", 2));
}

// Both sides of the limit in one run: 100 records stay in a single file, 101 are split into parts
// that start at "-m01". The two negative checks make sure that a file is written in one form or
// the other, not in both.
TEST(LigneDeCommande, MensuelAppliesOnlyAbove100Records) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path cent = dossier.Ecrit("a100.csv", Deces(100));
  const fs::path centUn = dossier.Ecrit("a101.csv", Deces(101));
  const Resultat r = Execute({"--mensuel", CheminUtf8(cent), CheminUtf8(centUn)});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(fs::exists(Sortie(dossier, "-a100.csv")));
  EXPECT_FALSE(fs::exists(Sortie(dossier, "-a100-m01.csv")));
  EXPECT_TRUE(fs::exists(Sortie(dossier, "-a101-m01.csv")));
  EXPECT_FALSE(fs::exists(Sortie(dossier, "-a101.csv")));
}

// Each case passes two files, of which only the first is at fault. The run must stop there with
// status 2, print nothing on standard output and leave no trace of the second file's conversion.
TEST(LigneDeCommande, FatalCasesExitWith2AndConvertNothingFurther) {
  struct Cas {
    const char* description;
    std::vector<std::string> options;
    std::string premier;  // content of the first file
    const char* texte;
  };
  const Cas cas[] = {
      // With some tables beside the file, the installed ones do not stand in for the others.
      {"missing reference file", {}, Deces(1), "dico_communes.csv absent, arrêt du programme !"},
      {"not a deaths file", {}, "NOM\r\n", "Ce n'est pas un fichier décès de l'INSEE!"},
      {"department with a separator", {"--departement", "../x"}, Deces(1),
       "création du fichier de sortie imosible, arrêt du programme !"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.description);
    DossierTemporaire dossier;
    // The comparison goes through string_view because == between two char pointers would compare
    // addresses. The one case without EcritTables gets an empty dico_seine.csv instead, which is
    // enough for the folder to count as having tables and so for dico_communes.csv to be missed.
    if (std::string_view(c.description) != "missing reference file")
      EcritTables(dossier, kCommunes);
    else
      dossier.Ecrit("dico_seine.csv", "");
    const fs::path premier = dossier.Ecrit("premier.csv", c.premier);
    const fs::path second = dossier.Ecrit("second.csv", Deces(1));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(CheminUtf8(premier));
    arguments.push_back(CheminUtf8(second));

    const Resultat r = Execute(arguments);
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.erreur.find(CheminUtf8(premier) + " : " + c.texte + "\n"), std::string::npos) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin())) {
      const std::string nom = CheminUtf8(entree.path().filename());
      // An output made from the second file would carry "second" in its name, so the input itself
      // is the only entry allowed to contain it.
      EXPECT_TRUE(nom == "second.csv" || nom.find("second") == std::string::npos) << nom << " was created";
    }
  }
  // The output created before a missing reference file is found stays, empty.
  DossierTemporaire dossier;
  dossier.Ecrit("dico_corse.csv", "");
  const fs::path deces = dossier.Ecrit("deces.csv", Deces(1));
  EXPECT_EQ(Execute({CheminUtf8(deces)}).statut, 2);
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces.csv")), "");
}

TEST(LigneDeCommande, ARunThatFailsPartWayExitsWith1AndGoesOnWithTheNextFile) {
  DossierTemporaire dossier;
  // 01001 is added so that the death commune of the 11th record is found; otherwise that record
  // would give a second error line and the exact comparison of the list would fail.
  EcritTables(dossier, kCommunes + Cp1252("01001;Ambérieu;01;L01\r\n"));
  // 150 records: the 11th, with a smaller death code, opens part 2, whose name a folder holds.
  std::vector<std::string> actes(150, kActes[0]);
  actes[10] = Enregistrement({"A*B/", "1", "1930", "", "", "", "20190101", "01001", "1"});
  const fs::path bloque = dossier.Ecrit("bloque.csv", FichierDeces(actes));
  // A folder under that name makes the creation fail even for a user whom file permissions would
  // not stop.
  fs::create_directory(Sortie(dossier, "-bloque-m02.csv"));
  const fs::path suivant = dossier.Ecrit("suivant.csv", Deces(1));

  // Status 1 differs from the 2 of the fatal cases: this file is given up part-way, but the batch
  // goes on.
  const Resultat r = Execute({"--mensuel", CheminUtf8(bloque), CheminUtf8(suivant)});
  EXPECT_EQ(r.statut, 1);
  EXPECT_NE(r.erreur.find(CheminUtf8(bloque) + " : Création impossible du fichier « "), std::string::npos) << r.erreur;
  // The lines found so far, under the file's name.
  EXPECT_EQ(r.sortie, "== " + CheminUtf8(bloque) + " ==\nErreur date naissance ligne n° 11 : 1930 de A B\n");
  std::string partie1;
  for (int n = 1; n <= 10; ++n)
    partie1 += LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;bloque.csv;Acte n° 12;DUPONT;Jean Pierre;"
                             "Besançon (25);01/01/1930;M", n);
  // The ten records read before the failure must all be in part 1, complete and in order.
  EXPECT_EQ(LitTout(Sortie(dossier, "-bloque-m01.csv")), partie1);
  EXPECT_FALSE(LitTout(Sortie(dossier, "-suivant.csv")).empty());
}

// Error lines of a batch, each file's under its name as given; a file
// without any has no heading. One file alone has none either (above).
TEST(LigneDeCommande, ABatchHeadsEachFilesErrorLinesWithItsName) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path a = dossier.Ecrit("a.csv", FichierDeces(kActes));
  const fs::path b = dossier.Ecrit("b.csv", Deces(2));
  // The same two records as a.csv in reverse order: the faulty one is number 2 there and number 1
  // here, which shows that the count starts again with each file.
  const fs::path c = dossier.Ecrit("c.csv", FichierDeces({kActes[1], kActes[0]}));

  const Resultat r = Execute({CheminUtf8(a), CheminUtf8(b), CheminUtf8(c)});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // Since the whole output is compared, a heading for b.csv, which has no error line, would make
  // this fail.
  EXPECT_EQ(r.sortie, "== " + CheminUtf8(a) + " ==\n"
                      "Erreur date naissance ligne n° 2 : 1930 de DURAND Paul\n"
                      "Erreur date décès ligne n° 2 :  de DURAND Paul\n"
                      "Code commune de décès, ligne n° 2 : 99999 de DURAND Paul\n"
                      "== " + CheminUtf8(c) + " ==\n"
                      "Erreur date naissance ligne n° 1 : 1930 de DURAND Paul\n"
                      "Erreur date décès ligne n° 1 :  de DURAND Paul\n"
                      "Code commune de décès, ligne n° 1 : 99999 de DURAND Paul\n");
}

TEST(LigneDeCommande, SummariesAreFrenchWithPluralsAndGroupedNumbers) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  // Only the birth date is incomplete and both communes are found, so this record gives exactly
  // one error line.
  const std::string uneErreur =
      Enregistrement({"A*B/", "1", "1930", "25056", "BESANCON", "", "20190105", "25056", "1"});
  const fs::path un = dossier.Ecrit("un.csv", Deces(1));
  const fs::path deux = dossier.Ecrit("deux.csv", FichierDeces({kActes[0], uneErreur}));
  // Three error lines come from kActes[1] and one from uneErreur, hence the 4 in the expected
  // summary.
  const fs::path trois = dossier.Ecrit("trois.csv", FichierDeces({kActes[0], kActes[1], uneErreur}));
  const fs::path milliers = dossier.Ecrit("milliers.csv", Deces(1234));

  const Resultat r = Execute({CheminUtf8(un), CheminUtf8(deux), CheminUtf8(trois), CheminUtf8(milliers)});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // In French 0 and 1 both take the singular, so "0 ligne d'erreur" is right and the plural starts
  // at 2. The file of 1234 records covers the grouping of thousands.
  for (const char* resume : {"un.csv : 1 acte, 1 ligne écrite, 0 ligne d'erreur\n",
                             "deux.csv : 2 actes, 2 lignes écrites, 1 ligne d'erreur\n",
                             "trois.csv : 3 actes, 3 lignes écrites, 4 lignes d'erreur\n",
                             "milliers.csv : 1 234 actes, 1 234 lignes écrites, 0 ligne d'erreur\n"})
    EXPECT_NE(r.erreur.find(resume), std::string::npos) << resume << "\nin:\n" << r.erreur;
}

// No x.csv is ever created, so each case has to be refused on its arguments alone, before a file
// matters. 64 is the usual status for a wrong command line.
TEST(LigneDeCommande, UsageErrorsAreExplainedInFrenchAndExitWith64) {
  struct Cas {
    std::vector<std::string> arguments;
    const char* explication;
  };
  // 0 and 65 lie just outside the accepted range of 1 to 64. A repeated option is refused whether
  // its two uses are side by side or have a file name between them.
  const Cas cas[] = {
      {{}, "Argument obligatoire absent : FICHIER"},
      {{"--inconnu", "x.csv"}, "Argument inattendu : --inconnu"},
      {{"--inconnu", "x.csv", "--autre"}, "Arguments inattendus : --inconnu --autre"},
      {{"x.csv", "--departement"}, "Valeur attendue après --departement"},
      {{"--mensuel=oui", "x.csv"}, "Valeur refusée pour --mensuel"},
      {{"--departement", "25", "--departement", "26", "x.csv"}, "Option donnée plusieurs fois : --departement"},
      {{"--fils", "1", "x.csv", "--fils", "2"}, "Option donnée plusieurs fois : --fils"},
      {{"--fils", "0", "x.csv"}, "Valeur refusée pour --fils : 0 (un nombre entre 1 et 64 est attendu)"},
      {{"--fils", "65", "x.csv"}, "Valeur refusée pour --fils : 65 (un nombre entre 1 et 64 est attendu)"},
      {{"x.csv", "--fils"}, "Valeur attendue après --fils"},
      {{"--tables", "", "x.csv"}, "Valeur refusée pour --tables : valeur vide"},
  };
  for (const Cas& c : cas) {
    const Resultat r = Execute(c.arguments);
    EXPECT_EQ(r.statut, 64) << testing::PrintToString(c.arguments);
    // The text is compared whole: one explanation, the pointer to the help, and nothing else on
    // either stream.
    EXPECT_EQ(r.erreur, std::string(c.explication) + "\nPour l'aide : obitrans-cli --help\n");
    EXPECT_EQ(r.sortie, "");
  }
}

TEST(LigneDeCommande, VersionAndHelpInFrench) {
  const Resultat version = Execute({"--version"});
  EXPECT_EQ(version.statut, 0);
  // This text is tied to the program's version number and has to change with it.
  EXPECT_NE(version.sortie.find("1.11"), std::string::npos) << version.sortie;

  const Resultat aide = Execute({"--help"});
  EXPECT_EQ(aide.statut, 0);
  // Help that was asked for goes to standard output with status 0, unlike the usage errors. The
  // no-break space before the colon is written as an escape because it would look like a plain
  // space here.
  for (const char* texte : {"Utilisation\u00A0: obitrans-cli [OPTIONS] FICHIER...", "--departement CODE", "--mensuel",
                            "--tables DOSSIER", "FICHIER TEXTE ... OBLIGATOIRE", "Affiche cette aide",
                            "Affiche la version"})
    EXPECT_NE(aide.sortie.find(texte), std::string::npos) << texte << "\nin:\n" << aide.sortie;
}

// The tables shipped in the repository, through a real run with none beside
// the deaths file: arrondissements, legacy codes of each kind, a code shared
// by a delegated commune, a code that has since disappeared, countries.
TEST(TablesLivrees, RealCodesResolveWhenNoTablesLieBesideTheFile) {
  // EcritTables is deliberately not called: a single table in this folder would keep the shipped
  // ones from being used.
  DossierTemporaire dossier;
  const fs::path deces = dossier.Ecrit(
      "deces.csv",
      FichierDeces({
          Enregistrement({"MARTIN*JEANNE/", "2", "19300101", "75101", "PARIS 1ER", "", "20190105", "75101", "1"}),
          Enregistrement({"CASANOVA*ANGE/", "1", "19310202", "20004", "AJACCIO", "", "20190106", "20033", "2"}),
          Enregistrement({"PETIT*LOUIS/", "1", "19320303", "75002", "ANTONY", "", "20190107", "78001", "3"}),
          Enregistrement({"BENALI*AICHA/", "2", "19330404", "99350", "CASABLANCA", "MAROC", "20190108", "99134", "4"}),
          Enregistrement({"GIROD*PAUL/", "1", "19340505", "01126", "COUPY", "", "20190109", "01015", "5"}),
      }));

  const Resultat r = Execute({deces.string()});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.sortie, "");  // every place found
  // The folder before "tables" depends on where the program was built, so only the end of the path
  // is searched for, with the platform's own separator.
  EXPECT_NE(r.erreur.find(std::string("tables") + char(fs::path::preferred_separator) + " (livrées avec le programme)\n"),
            std::string::npos)
      << r.erreur;
  // Birth and death codes are both looked up, and old ones come out under today's: 20033 becomes
  // 2B033, 78001 becomes 91001, and birth code 75002 gives Antony (92). Code 01126 leads to
  // Valserhône, not to the COUPY written in the record.
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces.csv")),
            LigneAttendue("75101;Paris 1er Arrondissement;75;Paris;D;05/01/2019;;deces.csv;Acte n° 1;MARTIN;Jeanne;"
                          "Paris 1er Arrondissement (75);01/01/1930;F", 1) +
                LigneAttendue("2B033;Bastia;2B;Haute-Corse;D;06/01/2019;;deces.csv;Acte n° 2;CASANOVA;Ange;"
                              "Ajaccio (2A);02/02/1931;M", 2) +
                LigneAttendue("91001;Abbéville-la-Rivière;91;Essonne;D;07/01/2019;;deces.csv;Acte n° 3;PETIT;Louis;"
                              "Antony (92);03/03/1932;M", 3) +
                LigneAttendue("99134;Espagne;99;Étranger;D;08/01/2019;;deces.csv;Acte n° 4;BENALI;Aicha;"
                              "Casablanca (Maroc);04/04/1933;F", 4) +
                LigneAttendue("01015;Arboys en Bugey;01;Ain;D;09/01/2019;;deces.csv;Acte n° 5;GIROD;Paul;"
                              "Valserhône (01);05/05/1934;M", 5));
}

TEST(TablesLivrees, TheTablesOptionReadsThatFolderInstead) {
  // The three folders give 25056 three different names, so the name in the output tells which
  // table was really read.
  DossierTemporaire dossier, choisies, incompletes;
  EcritTables(dossier, "25056;A cote;25;L\r\n");
  EcritTables(choisies, "25056;Choisie;25;L\r\n");
  EcritTables(incompletes, "25056;Incomplete;25;L\r\n");
  fs::remove(incompletes.Chemin() / "dico_seine.csv");
  const fs::path deces = dossier.Ecrit("deces.csv", Deces(1));

  Resultat r = Execute({"--tables", choisies.Chemin().string(), deces.string()});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(LitTout(Sortie(dossier, "-deces.csv")).find(";Choisie;25;L;"), std::string::npos);
  EXPECT_NE(r.erreur.find("  tables : " + choisies.DossierUtf8() + " (choisies par --tables)\n"), std::string::npos)
      << r.erreur;

  // Status 2 shows that the missing dico_seine.csv is not borrowed from the deaths file's folder,
  // although that one has it.
  r = Execute({"--tables", incompletes.Chemin().string(), deces.string()});
  EXPECT_EQ(r.statut, 2);
  EXPECT_NE(r.erreur.find("dico_seine.csv absent, arrêt du programme !\n"), std::string::npos) << r.erreur;

  // A folder that does not exist is a mistake on the command line, hence 64 and not 2.
  r = Execute({"--tables", (dossier.Chemin() / "absent").string(), deces.string()});
  EXPECT_EQ(r.statut, 64);
  EXPECT_NE(r.erreur.find("--tables : dossier introuvable"), std::string::npos) << r.erreur;
}

#ifdef __linux__
// Counts, through inotify, how often each file of the watched folders is opened.
class OuverturesSurveillees {
 public:
  // Counting starts here, so build this after the test has written its files and before the
  // program runs. Without IN_NONBLOCK, Releve would hang once the queue is empty, since its loop
  // ends on a failed read. A watch covers a folder's direct entries, not its subfolders.
  explicit OuverturesSurveillees(const std::vector<fs::path>& dossiers) : fd_(inotify_init1(IN_NONBLOCK)) {
    for (const fs::path& dossier : dossiers) dossiers_[inotify_add_watch(fd_, dossier.c_str(), IN_OPEN)] = dossier;
  }
  ~OuverturesSurveillees() { close(fd_); }

  // Opens per path since the last call.
  std::map<fs::path, int> Releve() {
    std::map<fs::path, int> ouvertures;
    // Events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char tampon[65536];
    for (ssize_t lus; (lus = read(fd_, tampon, sizeof tampon)) > 0;) {
      for (char* p = tampon; p < tampon + lus;) {
        const auto* evenement = reinterpret_cast<const inotify_event*>(p);
        // An event without a name concerns the watched folder itself, for instance when it is
        // listed, and is not counted.
        if (evenement->len > 0) ++ouvertures[dossiers_[evenement->wd] / evenement->name];
        // Events vary in size: len covers the name with its padding, so the next one starts right
        // after it. A read returns whole events only, so none is cut at the end of the buffer.
        p += sizeof(inotify_event) + evenement->len;
      }
    }
    return ouvertures;
  }

 private:
  int fd_;
  // An event carries only its watch descriptor and a bare file name; this map gives back the
  // folder.
  std::map<int, fs::path> dossiers_;
};
#endif

TEST(LigneDeCommande, TablesAreReadOncePerFolderFromEachFilesOwnFolder) {
#ifndef __linux__
  GTEST_SKIP() << "counts file opens through inotify, which only Linux has";
#else
  DossierTemporaire a, b;
  EcritTables(a, Cp1252("25056;Besançon;25;L25\r\n"));
  EcritTables(b, Cp1252("25056;Autre nom;25;L25\r\n"));
  // Two files in one folder and one in another: a table read once per file would count 2 in the
  // first folder.
  const fs::path a1 = a.Ecrit("a1.csv", Deces(1)), a2 = a.Ecrit("a2.csv", Deces(1)), b1 = b.Ecrit("b1.csv", Deces(1));

  // Set up after the files are written, so that the test's own opens stay out of the count.
  OuverturesSurveillees surveillance({a.Chemin(), b.Chemin()});
  const Resultat r = Execute({CheminUtf8(a1), CheminUtf8(a2), CheminUtf8(b1)});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  std::map<fs::path, int> ouvertures = surveillance.Releve();
  // A table that was never opened is missing from the map and reads as 0, so this fails for too
  // few opens as well as for too many.
  for (const DossierTemporaire* dossier : {&a, &b})
    for (const char* table : {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"})
      EXPECT_EQ(ouvertures[dossier->Chemin() / table], 1) << (dossier->Chemin() / table);

  // a2.csv is the second file of its folder, so it shows that the tables kept from the first are
  // really used. The output is in Windows-1252, so the name is converted before the search.
  EXPECT_NE(LitTout(Sortie(a, "-a2.csv")).find(Cp1252(";Besançon;")), std::string::npos);
  EXPECT_NE(LitTout(Sortie(b, "-b1.csv")).find(";Autre nom;"), std::string::npos);
#endif
}

// Installed, the program takes "share/obitrans/tables" beside its "bin"
// folder, once for every deaths file that has no tables of its own.
TEST(TablesLivrees, AnInstalledProgramReadsItsTablesOnceForEveryFolderWithoutTables) {
#ifndef __linux__
  GTEST_SKIP() << "counts file opens through inotify, which only Linux has";
#else
  DossierTemporaire prefixe, a, b;
  fs::create_directories(prefixe.Chemin() / "bin");
  const fs::path programme = prefixe.Chemin() / "bin" / "obitrans-cli";
  // A copy is run because the program finds its tables from its own place; started where it was
  // built, it would not look under this prefix.
  fs::copy_file(OBITRANS_CLI, programme);
  const fs::path installees = prefixe.Chemin() / "share" / "obitrans" / "tables";
  fs::create_directories(installees);
  // The name "Installee" appears in no other table, so finding it in both outputs proves where it
  // came from.
  prefixe.Ecrit("share/obitrans/tables/dico_communes.csv", "25056;Installee;25;L\r\n");
  for (const char* vide : {"dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"})
    prefixe.Ecrit("share/obitrans/tables/" + std::string(vide), "");
  const fs::path a1 = a.Ecrit("a1.csv", Deces(1)), b1 = b.Ecrit("b1.csv", Deces(1));

  OuverturesSurveillees surveillance({installees});
  const Resultat r = Execute({a1.string(), b1.string()}, programme);
  ASSERT_EQ(r.statut, 0) << r.erreur;
  std::map<fs::path, int> ouvertures = surveillance.Releve();
  for (const char* table : {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"})
    EXPECT_EQ(ouvertures[installees / table], 1) << table;
  EXPECT_NE(LitTout(Sortie(a, "-a1.csv")).find(";Installee;"), std::string::npos);
  EXPECT_NE(LitTout(Sortie(b, "-b1.csv")).find(";Installee;"), std::string::npos);
  // A plain "/" will do here, as this part is built on Linux only.
  const std::string resume = "  tables : " + CheminUtf8(installees) + "/ (livrées avec le programme)\n";
  EXPECT_NE(r.erreur.find(resume), std::string::npos) << r.erreur;
  // The second search starts one character past the first match, so the line must appear twice:
  // the tables are read once but announced for each of the two folders.
  EXPECT_NE(r.erreur.find(resume, r.erreur.find(resume) + 1), std::string::npos) << r.erreur;
#endif
}

}  // namespace
}  // namespace obitrans
