// The real obitrans-cli binary on fixture folders: exit statuses, the error
// list on standard output, fatal texts on standard error, options.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "chemins.h"
#include "fixtures_deces.h"
#include "windows1252.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif
#include <sys/wait.h>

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

constexpr std::string_view kPrefixe = "4-EXPORT_BASE1_PARTIE4_décès-sépultures";

struct Resultat {
  int statut;
  std::string sortie, erreur;  // standard output and standard error
};

std::string Guillemets(std::string_view argument) {
  std::string texte = "'";
  for (char c : argument) texte += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return texte + "'";
}

// Runs the converter with `arguments`; its two streams go to scratch files.
Resultat Execute(const std::vector<std::string>& arguments) {
  DossierTemporaire flux;
  std::string commande = Guillemets(OBITRANS_CLI);
  for (const std::string& argument : arguments) commande += " " + Guillemets(argument);
  commande += " >" + Guillemets((flux.Chemin() / "sortie").string()) + " 2>" +
              Guillemets((flux.Chemin() / "erreur").string()) + " </dev/null";
  const int brut = std::system(commande.c_str());
  return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, LitTout(flux.Chemin() / "sortie"),
          LitTout(flux.Chemin() / "erreur")};
}

const std::string kCommunes = Cp1252("25056;Besançon;25;L25\r\n");

const std::vector<std::string> kActes = {
    Enregistrement({"DUPONT*JEAN-PIERRE/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"}),
    Enregistrement({"DURAND*PAUL/", "1", "1930", "12345", "RODEZ", "", "", "99999", "3"}),
};

fs::path Sortie(const DossierTemporaire& dossier, std::string_view nom) {
  return dossier.Chemin() / CheminNatif(std::string(kPrefixe) + std::string(nom));
}

// `nbActes` copies of the first record.
std::string Deces(int nbActes) { return FichierDeces(std::vector<std::string>(nbActes, kActes[0])); }

TEST(LigneDeCommande, ConvertsAndListsErrorLinesInUtf8) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path deces = dossier.Ecrit("deces.csv", FichierDeces(kActes));

  const Resultat r = Execute({deces.string()});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.sortie,
            "Erreur date naissance ligne n° 2 : 1930 de DURAND Paul\n"
            "Erreur date décès ligne n° 2 :  de DURAND Paul\n"
            "Code commune de décès, ligne n° 2 : 99999 de DURAND Paul\n");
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
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces-2023.txt")).substr(0, attendue.size()), attendue);
  EXPECT_NE(r.erreur.find("deces-2023.txt : 2 actes, 2 lignes"), std::string::npos) << r.erreur;
}

TEST(LigneDeCommande, DepartmentOptionFiltersAndNamesTheOutput) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path deces = dossier.Ecrit("deces.csv", FichierDeces(kActes));
  const Resultat r = Execute({"--departement", "00", deces.string()});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(LitTout(Sortie(dossier, "_d00-deces.csv")),
            LigneAttendue("00000;Inconnue;00;Inconnu;D;;;deces.csv;Acte n° 3 (99999);DURAND;Paul;"
                          "Inconnue (00);1930;M", 2));
}

TEST(LigneDeCommande, MensuelAppliesOnlyAbove100Records) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes);
  const fs::path cent = dossier.Ecrit("a100.csv", Deces(100));
  const fs::path centUn = dossier.Ecrit("a101.csv", Deces(101));
  const Resultat r = Execute({"--mensuel", cent.string(), centUn.string()});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(fs::exists(Sortie(dossier, "-a100.csv")));
  EXPECT_FALSE(fs::exists(Sortie(dossier, "-a100-m01.csv")));
  EXPECT_TRUE(fs::exists(Sortie(dossier, "-a101-m01.csv")));
  EXPECT_FALSE(fs::exists(Sortie(dossier, "-a101.csv")));
}

TEST(LigneDeCommande, FatalCasesExitWith2AndConvertNothingFurther) {
  struct Cas {
    const char* description;
    std::vector<std::string> options;
    std::string premier;  // content of the first file
    const char* texte;
  };
  const Cas cas[] = {
      {"missing reference file", {}, Deces(1), "dico_communes.csv absent, arrêt du programme !"},
      {"not a deaths file", {}, "NOM\r\n", "Ce n'est pas un fichier décès de l'INSEE!"},
      {"department with a separator", {"--departement", "../x"}, Deces(1),
       "création du fichier de sortie imosible, arrêt du programme !"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.description);
    DossierTemporaire dossier;
    if (std::string_view(c.description) != "missing reference file") EcritTables(dossier, kCommunes);
    const fs::path premier = dossier.Ecrit("premier.csv", c.premier);
    const fs::path second = dossier.Ecrit("second.csv", Deces(1));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(premier.string());
    arguments.push_back(second.string());

    const Resultat r = Execute(arguments);
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.erreur.find(std::string(c.texte) + "\n"), std::string::npos) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin())) {
      const std::string nom = CheminUtf8(entree.path().filename());
      EXPECT_TRUE(nom == "second.csv" || nom.find("second") == std::string::npos) << nom << " was created";
    }
  }
  // The output created before a missing reference file is found stays, empty.
  DossierTemporaire dossier;
  const fs::path deces = dossier.Ecrit("deces.csv", Deces(1));
  EXPECT_EQ(Execute({deces.string()}).statut, 2);
  EXPECT_EQ(LitTout(Sortie(dossier, "-deces.csv")), "");
}

TEST(LigneDeCommande, ARunThatFailsPartWayExitsWith1AndGoesOnWithTheNextFile) {
  DossierTemporaire dossier;
  EcritTables(dossier, kCommunes + Cp1252("01001;Ambérieu;01;L01\r\n"));
  // 150 records: the 11th, with a smaller death code, opens part 2, whose name a folder holds.
  std::vector<std::string> actes(150, kActes[0]);
  actes[10] = Enregistrement({"A*B/", "1", "1930", "", "", "", "20190101", "01001", "1"});
  const fs::path bloque = dossier.Ecrit("bloque.csv", FichierDeces(actes));
  fs::create_directory(Sortie(dossier, "-bloque-m02.csv"));
  const fs::path suivant = dossier.Ecrit("suivant.csv", Deces(1));

  const Resultat r = Execute({"--mensuel", bloque.string(), suivant.string()});
  EXPECT_EQ(r.statut, 1);
  EXPECT_NE(r.erreur.find(bloque.string()), std::string::npos) << r.erreur;
  EXPECT_EQ(r.sortie, "Erreur date naissance ligne n° 11 : 1930 de A B\n");  // the lines found so far
  std::string partie1;
  for (int n = 1; n <= 10; ++n)
    partie1 += LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;bloque.csv;Acte n° 12;DUPONT;Jean Pierre;"
                             "Besançon (25);01/01/1930;M", n);
  EXPECT_EQ(LitTout(Sortie(dossier, "-bloque-m01.csv")), partie1);
  EXPECT_FALSE(LitTout(Sortie(dossier, "-suivant.csv")).empty());
}

TEST(LigneDeCommande, UsageErrorsExitWith64) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--inconnu", "x.csv"}, {"x.csv", "--departement"}}) {
    const Resultat r = Execute(arguments);
    EXPECT_EQ(r.statut, 64) << testing::PrintToString(arguments);
    EXPECT_FALSE(r.erreur.empty());
  }
}

TEST(LigneDeCommande, VersionAndHelp) {
  const Resultat version = Execute({"--version"});
  EXPECT_EQ(version.statut, 0);
  EXPECT_NE(version.sortie.find("1.11"), std::string::npos) << version.sortie;

  const Resultat aide = Execute({"--help"});
  EXPECT_EQ(aide.statut, 0);
  for (const char* mot : {"--departement", "--mensuel", "FICHIER"})
    EXPECT_NE(aide.sortie.find(mot), std::string::npos) << mot;
}

#ifdef __linux__
// Counts, through inotify, how often each file of the watched folders is opened.
class OuverturesSurveillees {
 public:
  explicit OuverturesSurveillees(const std::vector<fs::path>& dossiers) : fd_(inotify_init1(IN_NONBLOCK)) {
    for (const fs::path& dossier : dossiers) dossiers_[inotify_add_watch(fd_, dossier.c_str(), IN_OPEN)] = dossier;
  }
  ~OuverturesSurveillees() { close(fd_); }

  // Opens per path since the last call.
  std::map<fs::path, int> Releve() {
    std::map<fs::path, int> ouvertures;
    alignas(inotify_event) char tampon[65536];
    for (ssize_t lus; (lus = read(fd_, tampon, sizeof tampon)) > 0;) {
      for (char* p = tampon; p < tampon + lus;) {
        const auto* evenement = reinterpret_cast<const inotify_event*>(p);
        if (evenement->len > 0) ++ouvertures[dossiers_[evenement->wd] / evenement->name];
        p += sizeof(inotify_event) + evenement->len;
      }
    }
    return ouvertures;
  }

 private:
  int fd_;
  std::map<int, fs::path> dossiers_;
};

TEST(LigneDeCommande, TablesAreReadOncePerFolderFromEachFilesOwnFolder) {
  DossierTemporaire a, b;
  EcritTables(a, Cp1252("25056;Besançon;25;L25\r\n"));
  EcritTables(b, Cp1252("25056;Autre nom;25;L25\r\n"));
  const fs::path a1 = a.Ecrit("a1.csv", Deces(1)), a2 = a.Ecrit("a2.csv", Deces(1)), b1 = b.Ecrit("b1.csv", Deces(1));

  OuverturesSurveillees surveillance({a.Chemin(), b.Chemin()});
  const Resultat r = Execute({a1.string(), a2.string(), b1.string()});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  std::map<fs::path, int> ouvertures = surveillance.Releve();
  for (const DossierTemporaire* dossier : {&a, &b})
    for (const char* table : {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"})
      EXPECT_EQ(ouvertures[dossier->Chemin() / table], 1) << (dossier->Chemin() / table);

  EXPECT_NE(LitTout(Sortie(a, "-a2.csv")).find(Cp1252(";Besançon;")), std::string::npos);
  EXPECT_NE(LitTout(Sortie(b, "-b1.csv")).find(";Autre nom;"), std::string::npos);
}
#endif

}  // namespace
}  // namespace obitrans
