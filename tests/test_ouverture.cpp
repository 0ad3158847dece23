// The open step without its dialogs: recognising and counting the deaths
// file, the two questions, the first output file, and its three fatal cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#ifdef __linux__
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "chemins.h"
#include "fixtures_deces.h"
#include "ouverture.h"
#include "tables_lieux.h"

namespace obitrans {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::Enregistrement;
using test::EnregistrementLargeurFixe;
using test::FichierDeces;
using test::Lignes;
using test::LitTout;
using test::ReponsesScriptees;
using test::TexteFatal;

constexpr std::string_view kPrefixe = "4-EXPORT_BASE1_PARTIE4_décès-sépultures";

std::string Deces(int nbActes) {
  std::vector<std::string> lignes(nbActes, Enregistrement({"A*B/", "1", "19300101", "", "", "", "20190101", "", "1"}));
  return FichierDeces(lignes);
}

// The names in a folder, UTF-8.
std::set<std::string> Contenu(const fs::path& dossier) {
  std::set<std::string> noms;
  for (const fs::directory_entry& entree : fs::directory_iterator(dossier))
    noms.insert(CheminUtf8(entree.path().filename()));
  return noms;
}

TEST(Ouverture, FillsTheContexteAndCreatesTheEmptyOutputFile) {
  DossierTemporaire racine;
  const fs::path dossier = racine.Chemin() / CheminNatif("Généalogie");
  fs::create_directory(dossier);
  const std::string chemin = CheminUtf8(racine.Ecrit("Généalogie/décès 2019.csv", Deces(3)));

  Contexte contexte;
  ReponsesScriptees reponses;
  OuvreFichierDeces(contexte, chemin, reponses);

  const std::string attendu = CheminUtf8(dossier) + char(fs::path::preferred_separator);
  EXPECT_EQ(contexte.Dossier, attendu);
  EXPECT_EQ(contexte.NomOrigine, "décès 2019.csv");
  EXPECT_EQ(contexte.NomFichier, "décès 2019.csv");
  EXPECT_EQ(contexte.Forme, FormeFichier::PointsVirgules);
  EXPECT_EQ(contexte.NbActes, 3);
  EXPECT_EQ(contexte.Departement, "");
  EXPECT_FALSE(contexte.FiltreDepartement);
  EXPECT_FALSE(contexte.Mensuel);
  EXPECT_EQ(contexte.CheminSortie, attendu + std::string(kPrefixe) + "-décès 2019.csv");
  EXPECT_EQ(reponses.questions, (std::vector<std::string>{"compte 3", "departement"}));

  ASSERT_TRUE(contexte.PretATraiter());
  EXPECT_TRUE(fs::is_regular_file(CheminNatif(contexte.CheminSortie)));
  EXPECT_EQ(fs::file_size(CheminNatif(contexte.CheminSortie)), 0u);
  // The deaths file is left at its start.
  std::string entete;
  ASSERT_EQ(contexte.Entree.LitLigne(entete), LecteurTexte::Lecture::Ligne);
  EXPECT_EQ(entete, test::kEnteteDeces);
}

TEST(Ouverture, CountsEveryLineAfterTheHeader) {
  struct Cas {
    std::string octets;
    std::int64_t nbActes;
  };
  const Cas cas[] = {
      {"nom\r\n", 0},
      {"nom", 0},
      {"nom\r\na\r\nb", 2},        // a last line without an end counts
      {"nom\r\na\r\n\r\n", 2},     // two line ends at the end: one more, empty, record
      {"nom\r\n\r\n\r\na\r\n", 3},  // empty lines are records
      {"nom\r\na\x1A\r\nb\r\n", 1},
      {"\xEF\xBB\xBFnom\r\na\r\n", 1},  // a byte order mark changes nothing
  };
  for (const Cas& c : cas) {
    DossierTemporaire dossier;
    const fs::path chemin = dossier.Ecrit("deces.csv", c.octets);
    Contexte contexte;
    ReponsesScriptees reponses;
    OuvreFichierDeces(contexte, CheminUtf8(chemin), reponses);
    EXPECT_EQ(contexte.NbActes, c.nbActes) << c.octets;
  }
}

// No header line: every line is a record, the first one included.
TEST(Ouverture, TheFixedWidthFormCountsEveryLine) {
  const std::string ligne = EnregistrementLargeurFixe(
      {"A*B/", "1", "19300101", "", "", "", "20190101", "", "1"});
  struct Cas {
    std::string octets;
    std::int64_t nbActes;
  };
  const Cas cas[] = {
      {ligne, 1},
      {Lignes({ligne, ligne, "", "court"}), 4},
      {"\xEF\xBB\xBF" + Lignes({ligne, ligne}), 2},  // the mark is not part of the first record
  };
  for (const Cas& c : cas) {
    DossierTemporaire dossier;
    const fs::path chemin = dossier.Ecrit("deces-2023.txt", c.octets);
    Contexte contexte;
    ReponsesScriptees reponses;
    OuvreFichierDeces(contexte, CheminUtf8(chemin), reponses);
    EXPECT_EQ(contexte.Forme, FormeFichier::LargeurFixe);
    EXPECT_EQ(contexte.NbActes, c.nbActes) << c.octets;
    EXPECT_EQ(reponses.questions.front(), "compte " + std::to_string(c.nbActes));
  }
}

TEST(Ouverture, FatalCasesCarryTheirTextsAndStopTheStep) {
  struct Cas {
    const char* description;
    std::string octets;  // of deces.csv; empty: no file
    const char* ouvert;  // the path given, inside the folder
    std::string texte;
    std::vector<std::string> questions;
  };
  const std::string sortie = std::string(kPrefixe) + "-deces.csv";
  const Cas cas[] = {
      {"missing file", "", "absent.csv", "impossible d'ouvrir ce fichier insee, arrêt du programme !", {}},
      {"a folder", "", "", "impossible d'ouvrir ce fichier insee, arrêt du programme !", {}},
      {"header in capitals", "\"NOMPRENOM\";\"SEXE\"\r\n\"A\"\r\n", "deces.csv",
       "Ce n'est pas un fichier décès de l'INSEE!", {}},
      {"empty file", "", "deces.csv", "Ce n'est pas un fichier décès de l'INSEE!", {}},
      {"fixed-width line one byte short",
       EnregistrementLargeurFixe({"A*B/", "1", "19300101", "", "", "", "20190101", "", "1"}).substr(0, 161) + "\r\n",
       "deces.csv", "Ce n'est pas un fichier décès de l'INSEE!", {}},
      {"output name taken by a folder", Deces(2), "deces.csv",
       "création du fichier de sortie imosible, arrêt du programme !", {"compte 2", "departement"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.description);
    DossierTemporaire dossier;
    if (std::string_view(c.ouvert) == "deces.csv") dossier.Ecrit("deces.csv", c.octets);
    if (std::string_view(c.description) == "output name taken by a folder")
      fs::create_directory(dossier.Chemin() / CheminNatif(sortie));
    const std::set<std::string> avant = Contenu(dossier.Chemin());

    Contexte contexte;
    ReponsesScriptees reponses;
    EXPECT_EQ(TexteFatal([&] { OuvreFichierDeces(contexte, dossier.DossierUtf8() + c.ouvert, reponses); }), c.texte);
    EXPECT_EQ(reponses.questions, c.questions);
    EXPECT_EQ(Contenu(dossier.Chemin()), avant) << "a file was created";
    EXPECT_FALSE(contexte.Entree.EstOuvert());
    EXPECT_FALSE(contexte.Sortie.EstOuvert());
  }
}

// No header line is that long: a first line longer than the limit is not
// read through, and the file is not a deaths file, whatever it holds.
TEST(Ouverture, AFirstLineLongerThanTheLimitIsNoHeader) {
  for (const auto& [premiere, deces] : {std::pair<std::string, bool>{std::string(60, 'x') + "nom", true},
                                        {std::string(61, 'x') + "nom", false},
                                        {"nom" + std::string(61, 'x'), false},
                                        {EnregistrementLargeurFixe({"A*B/", "1", "19300101", "", "", "", "20190101", "", "1"}), false}}) {
    SCOPED_TRACE(premiere);
    DossierTemporaire dossier;
    dossier.Ecrit("deces.csv", premiere + "\r\n" + Enregistrement({"A*B/", "1", "19300101", "", "", "", "20190101", "", "1"}));
    Contexte contexte;
    contexte.LongueurMaxLigne = 64;  // the CR counts
    ReponsesScriptees reponses;
    EXPECT_EQ(TexteFatal([&] { OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces.csv", reponses); }),
              deces ? "(none)" : "Ce n'est pas un fichier décès de l'INSEE!");
  }
}

TEST(Ouverture, MonthlyQuestionOnlyFrom101Records) {
  struct Cas {
    int nbActes;
    bool oui;
    bool pose, mensuel;
    std::string_view nomFichier;
  };
  const Cas cas[] = {
      {100, true, false, false, "deces-2019.csv"},
      {101, true, true, true, "deces-2019-m01.csv"},
      {101, false, true, false, "deces-2019.csv"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nbActes);
    DossierTemporaire dossier;
    dossier.Ecrit("deces-2019.csv", Deces(c.nbActes));
    Contexte contexte;
    ReponsesScriptees reponses("", c.oui);
    OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces-2019.csv", reponses);
    EXPECT_EQ(std::count(reponses.questions.begin(), reponses.questions.end(), "mensuel"), c.pose ? 1 : 0);
    EXPECT_EQ(reponses.questions.back(), c.pose ? "mensuel" : "departement");  // asked after the department
    EXPECT_EQ(contexte.Mensuel, c.mensuel);
    EXPECT_EQ(contexte.NomOrigine, "deces-2019.csv");
    EXPECT_EQ(contexte.NomFichier, c.nomFichier);
    if (c.mensuel) {
      EXPECT_EQ(contexte.Extension, ".csv");
    }
    EXPECT_EQ(contexte.CheminSortie, dossier.DossierUtf8() + std::string(kPrefixe) + "-" + std::string(c.nomFichier));
    EXPECT_TRUE(fs::exists(CheminNatif(contexte.CheminSortie)));
  }
}

// The department as the tables write it: spaces around it gone, letters
// a-z in capitals, before the name and the filter use it.
TEST(Ouverture, TheDepartmentTypedIsNormalisedBeforeAnythingUsesIt) {
  struct Cas {
    std::string tape, departement, nom;
  };
  const Cas cas[] = {
      {"2a", "2A", "_d2A-deces.csv"},
      {" 25 ", "25", "_d25-deces.csv"},
      {"   ", "", "-deces.csv"},          // nothing left: no filter
      {"\u00A02b\u00A0", "\u00A02B\u00A0", "_d\u00A02B\u00A0-deces.csv"},  // only spaces go
      {"é5", "é5", "_dé5-deces.csv"},     // other letters as typed
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.tape);
    DossierTemporaire dossier;
    dossier.Ecrit("deces.csv", Deces(1));
    Contexte contexte;
    ReponsesScriptees reponses(c.tape);
    OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces.csv", reponses);
    EXPECT_EQ(contexte.Departement, c.departement);
    EXPECT_EQ(contexte.FiltreDepartement, !c.departement.empty());
    EXPECT_EQ(contexte.CheminSortie, dossier.DossierUtf8() + std::string(kPrefixe) + c.nom);
    EXPECT_TRUE(fs::exists(CheminNatif(contexte.CheminSortie)));
  }
}

TEST(Ouverture, ADepartmentThatWouldChooseAnotherFolderIsRefusedBeforeAnyFileIsCreated) {
  using namespace std::string_literals;
  std::vector<std::string> departements = {"x/y"s, "x\\y"s, "x\0y"s};
#ifdef _WIN32
  departements.push_back("x:y");  // an NTFS stream of the file "..._dx"
#endif
  for (const std::string& departement : departements) {
    SCOPED_TRACE(departement);
    DossierTemporaire dossier;
    dossier.Ecrit("deces.csv", Deces(1));
    // The folder that "x/y" would lead into exists: the path could be created.
    const fs::path piege = dossier.Chemin() / CheminNatif(std::string(kPrefixe) + "_dx");
    fs::create_directory(piege);

    Contexte contexte;
    ReponsesScriptees reponses(departement);
    EXPECT_EQ(TexteFatal([&] { OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces.csv", reponses); }),
              "création du fichier de sortie imosible, arrêt du programme !");
    EXPECT_TRUE(fs::is_empty(piege));
    EXPECT_EQ(Contenu(dossier.Chemin()), (std::set<std::string>{"deces.csv", CheminUtf8(piege.filename())}));
    EXPECT_FALSE(contexte.PretATraiter());
  }
}

TEST(Ouverture, OpeningAgainWithoutARunReplacesTheFiles) {
  DossierTemporaire dossier;
  dossier.Ecrit("deces.csv", Deces(2));
  const std::string chemin = dossier.DossierUtf8() + "deces.csv";
  Contexte contexte;
  ReponsesScriptees sansFiltre, filtre("25");
  OuvreFichierDeces(contexte, chemin, sansFiltre);
  const std::string premier = contexte.CheminSortie;

  // The same output name again must not fail on account of the open file.
  OuvreFichierDeces(contexte, chemin, sansFiltre);
  EXPECT_EQ(contexte.CheminSortie, premier);
  EXPECT_TRUE(contexte.PretATraiter());

  OuvreFichierDeces(contexte, chemin, filtre);
  EXPECT_TRUE(contexte.PretATraiter());
  EXPECT_TRUE(contexte.FiltreDepartement);
  EXPECT_EQ(LitTout(CheminNatif(premier)), "");  // the earlier output stays, empty
  EXPECT_TRUE(fs::exists(CheminNatif(contexte.CheminSortie)));
  std::string entete;
  ASSERT_EQ(contexte.Entree.LitLigne(entete), LecteurTexte::Lecture::Ligne);
  EXPECT_EQ(entete, test::kEnteteDeces);
}

// One conversion at a time writes into a folder: a second open step there,
// of another deaths file, is refused before it creates anything, however the
// folder is written; once the first run is over, it goes through.
TEST(Ouverture, OneConversionAtATimeWritesIntoAFolder) {
  DossierTemporaire dossier;
  dossier.Ecrit("deces-2019.csv", Deces(2));
  dossier.Ecrit("deces-2019-m12.csv", Deces(2));
  fs::create_directory(dossier.Chemin() / "sous");
  Contexte premier;
  ReponsesScriptees reponses;
  OuvreFichierDeces(premier, dossier.DossierUtf8() + "deces-2019.csv", reponses);

  std::vector<std::string> autresNoms = {dossier.DossierUtf8() + "deces-2019-m12.csv",
                                         dossier.DossierUtf8() + "sous/../deces-2019-m12.csv"};
#ifdef _WIN32
  std::string capitales = autresNoms.front();
  std::transform(capitales.begin(), capitales.end(), capitales.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  autresNoms.push_back(capitales);  // Windows' names ignore case
#endif
  const std::set<std::string> avant = Contenu(dossier.Chemin());
  for (const std::string& autre : autresNoms) {
    SCOPED_TRACE(autre);
    Contexte second;
    EXPECT_EQ(TexteFatal([&] { OuvreFichierDeces(second, autre, reponses); }), kDossierEnCours);
    EXPECT_EQ(Contenu(dossier.Chemin()), avant) << "a file was created";
    EXPECT_FALSE(second.Entree.EstOuvert());
  }

  premier.Sortie.Ferme();
  premier.RelacheVerrous();  // as the end of its run does
  Contexte second;
  OuvreFichierDeces(second, autresNoms.front(), reponses);
  EXPECT_TRUE(second.PretATraiter());
}

// A deaths file reached through the system's folders of devices and
// processes (as root, /dev/stdin may be a regular file) is not opened: its
// output would be written there.
TEST(Ouverture, ADeathsFileNamedInDevOrProcIsNotOpened) {
#ifdef __linux__
  DossierTemporaire dossier;
  const fs::path deces = dossier.Ecrit("deces.csv", Deces(2));
  const int descripteur = open(deces.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descripteur, 0);
  for (const std::string& chemin : {"/dev/fd/" + std::to_string(descripteur),
                                   "/proc/self/fd/" + std::to_string(descripteur)}) {
    SCOPED_TRACE(chemin);
    Contexte contexte;
    ReponsesScriptees reponses;
    EXPECT_EQ(TexteFatal([&] { OuvreFichierDeces(contexte, chemin, reponses); }),
              "impossible d'ouvrir ce fichier insee, arrêt du programme !");
    EXPECT_TRUE(reponses.questions.empty());
  }
  close(descripteur);
#else
  GTEST_SKIP() << "Linux's /dev and /proc";
#endif
}

#ifdef __linux__
// The fatal text of `action` run in a child process that may open only
// `enPlus` more files: the other failures of opening, which must name
// their cause rather than pass for another conversion or a missing file.
std::string TexteFatalAvecFichiersComptes(int enPlus, const std::function<void()>& action) {
  int tube[2];
  if (pipe(tube) != 0) return "(no pipe)";
  const pid_t enfant = fork();
  if (enfant == 0) {
    close(tube[0]);
    // The tube out of the way, above the descriptors the action may take.
    const int sortie = fcntl(tube[1], F_DUPFD, 512);
    close(tube[1]);
    int libre = 0;
    while (fcntl(libre, F_GETFD) != -1) ++libre;  // the lowest free descriptor
    const rlimit limite{static_cast<rlim_t>(libre + enPlus), static_cast<rlim_t>(libre + enPlus)};
    std::string texte = setrlimit(RLIMIT_NOFILE, &limite) == 0 ? TexteFatal(action) : "(no limit)";
    if (write(sortie, texte.data(), texte.size()) < 0) _exit(2);
    _exit(0);
  }
  close(tube[1]);
  std::string texte;
  char octets[512];
  for (ssize_t lus; (lus = read(tube[0], octets, sizeof octets)) > 0;) texte.append(octets, static_cast<size_t>(lus));
  close(tube[0]);
  waitpid(enfant, nullptr, 0);
  return texte;
}
#endif

TEST(Ouverture, ALockOrATableThatCannotBeOpenedSaysWhy) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime opens descriptors of its own (a pipe to probe memory), "
                  "so a count of free descriptors means nothing there";
#elif defined(__linux__)
  DossierTemporaire dossier;
  dossier.Ecrit("deces.csv", Deces(2));
  test::EcritTables(dossier, "25056;Besan\xE7on;25;L25\n");
  const std::string chemin = dossier.DossierUtf8() + "deces.csv";
  const auto ouvre = [&] {
    Contexte contexte;
    ReponsesScriptees reponses;
    OuvreFichierDeces(contexte, chemin, reponses);
  };
  // The deaths file opens, then its lock, then the folder's, each needing one more.
  EXPECT_EQ(TexteFatalAvecFichiersComptes(1, ouvre),
            "verrouillage impossible de ce fichier insee : Trop de fichiers ouverts, arrêt du programme !");
  EXPECT_EQ(TexteFatalAvecFichiersComptes(2, ouvre),
            "verrouillage impossible de ce dossier : Trop de fichiers ouverts, arrêt du programme !");
  EXPECT_EQ(TexteFatalAvecFichiersComptes(0, [&] { ChargeTables(dossier.DossierUtf8()); }),
            "impossible d'ouvrir dico_communes.csv : Trop de fichiers ouverts, arrêt du programme !");
  fs::remove(dossier.Chemin() / "dico_corse.csv");
  EXPECT_EQ(TexteFatal([&] { ChargeTables(dossier.DossierUtf8()); }), "dico_corse.csv absent, arrêt du programme !");
#else
  GTEST_SKIP() << "limits the files a process may open (setrlimit)";
#endif
}

}  // namespace
}  // namespace obitrans
