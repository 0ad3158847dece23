// Whole runs over small fixture folders: output bytes, error lines, reports,
// the department filter, monthly parts, and runs that fail part-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#ifdef __unix__
#include <csignal>
#include <sys/resource.h>
#endif

#include "chemins.h"
#include "erreurs.h"
#include "fixtures_deces.h"
#include "ouverture.h"
#include "traitement.h"
#include "windows1252.h"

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
using test::ReponsesScriptees;
using test::TexteFatal;

constexpr std::string_view kPrefixe = "4-EXPORT_BASE1_PARTIE4_décès-sépultures";

// Notes every report, and what the files look like at the two last ones.
class RapportEnregistre : public RapportTraitement {
 public:
  RapportEnregistre(const Contexte& contexte, ListeErreurs& erreurs) : contexte_(contexte), erreurs_(erreurs) {}
  void LigneErreur(std::string_view ligne) override { erreurs_.emplace_back(ligne); }
  void TablesChargees(std::string_view dossier, bool installees) override {
    journal.push_back("tables");
    dossierTables = dossier;
    tablesInstallees = installees;
  }
  void DebutTraitement() override { journal.push_back("debut"); }
  void DebutActe(std::int64_t n) override { journal.push_back("acte " + std::to_string(n)); }
  void ActeEcrit(std::int64_t n) override { journal.push_back("ecrit " + std::to_string(n)); }
  void PartieChangee(std::string_view label) override { journal.push_back("partie " + std::string(label)); }
  void EvenementsEnAttente() override { journal.push_back("evenements"); }
  void ActesComptes(std::int64_t n) override {
    journal.push_back("comptes " + std::to_string(n));
    ouvertsAuComptage = contexte_.Entree.EstOuvert() && contexte_.Sortie.EstOuvert();
  }
  void OctetsLus(std::uint64_t lus, std::uint64_t taille) override { octets.emplace_back(lus, taille); }
  void FinTraitement(std::int64_t n) override {
    journal.push_back("fin " + std::to_string(n));
    fermesALaFin = !contexte_.Entree.EstOuvert() && !contexte_.Sortie.EstOuvert();
    sortieALaFin = LitTout(CheminNatif(contexte_.CheminSortie));
  }

  std::vector<std::string> journal;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> octets;  // the bytes read, and the size, after each block
  bool ouvertsAuComptage = false, fermesALaFin = false;
  std::string sortieALaFin;
  std::string dossierTables;
  bool tablesInstallees = false;

 private:
  const Contexte& contexte_;
  ListeErreurs& erreurs_;
};

// A folder with its reference tables, a deaths file opened in it, and a run.
class Traitement : public testing::Test {
 protected:
  void Ouvre(std::string_view nom, const std::string& contenu, std::string departement = "", bool mensuel = false) {
    dossier.Ecrit(nom, contenu);
    ReponsesScriptees reponses(std::move(departement), mensuel);
    OuvreFichierDeces(contexte, dossier.DossierUtf8() + std::string(nom), reponses);
  }
  std::int64_t Lance() { return Traite(contexte, tables, rapport); }
  std::string Sortie(std::string_view nom) const {
    return LitTout(dossier.Chemin() / CheminNatif(std::string(kPrefixe) + std::string(nom)));
  }

  DossierTemporaire dossier;
  Contexte contexte;
  std::optional<TablesLieux> tables;
  ListeErreurs erreurs;
  RapportEnregistre rapport{contexte, erreurs};
};

constexpr std::string_view kCommunes =
    "25056;Besançon;25;L25\r\n"
    "25462;Pontarlier;25;L25\r\n"
    "01053;Bourg-en-Bresse;01;L01\r\n"
    "2A004;Ajaccio;2A;L2A\r\n"
    "99352;Alger;99;Algerie\r\n";

void EcritCommunes(const DossierTemporaire& dossier) { EcritTables(dossier, Cp1252(kCommunes)); }

// Four records: two ordinary ones, one with every fault, one with a ";" in a field.
using Champs = std::array<std::string_view, 9>;
constexpr Champs kChampsQuatreActes[] = {
    {"DUPONT*JEAN-PIERRE/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"},
    {"MARTIN*MARIE LOUISE/", "2", "19250315", "99352", "ALGER", "ALGERIE", "20190220", "01053", "A7"},
    {"DURAND*PAUL/", "1", "1930", "12345", "RODEZ", "", "", "99999", "3"},
    {"L'HOMME*JEAN;LUC/", "1", "19400101", "25462", "PONTARLIER", "", "20191231", "25462", "4"},
};
const std::vector<std::string> kQuatreActes = {
    Enregistrement(kChampsQuatreActes[0]), Enregistrement(kChampsQuatreActes[1]),
    Enregistrement(kChampsQuatreActes[2]), Enregistrement(kChampsQuatreActes[3])};

std::vector<std::string> LignesDesQuatreActes(std::string_view nom) {
  const std::string n(nom);
  return {
      LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;" + n + ";Acte n° 12;DUPONT;Jean Pierre;Besançon (25);01/01/1930;M", 1),
      LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;20/02/2019;;" + n +
                ";Acte n° A7;MARTIN;Marie Louise;Alger (Algerie);15/03/1925;F", 2),
      LigneAttendue("00000;Inconnue;00;Inconnu;D;;;" + n + ";Acte n° 3 (99999);DURAND;Paul;Inconnue (00);1930;M", 3),
      LigneAttendue("25462;Pontarlier;25;L25;D;31/12/2019;;" + n + ";Acte n° 4;L'HOMME;Jean:luc;Pontarlier (25);01/01/1940;M",
            4),
  };
}

TEST_F(Traitement, PlainRunWritesEveryRecordAndListsItsErrors) {
  EcritCommunes(dossier);
  Ouvre("deces-2019.csv", FichierDeces(kQuatreActes));
  EXPECT_EQ(Lance(), 3);

  const std::vector<std::string> lignes = LignesDesQuatreActes("deces-2019.csv");
  EXPECT_EQ(Sortie("-deces-2019.csv"), lignes[0] + lignes[1] + lignes[2] + lignes[3]);
  const ListeErreurs attendues = {
      Cp1252("Erreur date naissance ligne n° 3 : 1930 de DURAND Paul"),
      Cp1252("Erreur date décès ligne n° 3 :  de DURAND Paul"),
      Cp1252("Code commune de décès, ligne n° 3 : 99999 de DURAND Paul"),
  };
  EXPECT_EQ(erreurs, attendues);
  EXPECT_FALSE(contexte.PretATraiter());
}

struct Conversion {
  std::string sortie;
  ListeErreurs erreurs;
};

// A whole run in a folder of its own: the deaths file `nom` and the tables as given.
Conversion Convertit(std::string_view nom, std::string_view deces, std::string_view communes,
                     std::string_view corse = "") {
  DossierTemporaire dossier;
  EcritTables(dossier, communes, corse);
  dossier.Ecrit(nom, deces);
  Contexte contexte;
  ReponsesScriptees reponses;
  OuvreFichierDeces(contexte, dossier.DossierUtf8() + std::string(nom), reponses);
  std::optional<TablesLieux> tables;
  Conversion conversion;
  RapportEnregistre rapport(contexte, conversion.erreurs);
  Traite(contexte, tables, rapport);
  conversion.sortie = LitTout(CheminNatif(contexte.CheminSortie));
  return conversion;
}

// UTF-8 and Windows-1252 files give the same bytes: every line and table is
// read in Windows-1252, and names are capitalised over its letters.
TEST(Encodages, EitherEncodingGivesTheSameImportBytes) {
  using Champs = std::array<std::string_view, 9>;
  const auto EnCp1252 = [](const Champs& champs) {
    std::array<std::string, 9> convertis;
    for (std::size_t k = 0; k < 9; ++k) convertis[k] = Cp1252(champs[k]);
    return Enregistrement({convertis[0], convertis[1], convertis[2], convertis[3], convertis[4], convertis[5],
                           convertis[6], convertis[7], convertis[8]});
  };
  const Champs ascii = {"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"};
  const Champs accents = {"MÉIER-MOIÉ*MARIE THÉRÈSE/", "2", "1930", "99352", "ÉPINAL", "ALGÉRIE", "20190105", "25056", "183"};
  const std::string ligneAscii = LigneAttendue(
      "25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 12;DUPONT;Jean;Besançon (25);01/01/1930;M", 1);
  const std::string ligneAccents = LigneAttendue(
      "25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 183;MÉIER-MOIÉ;Marie Thérèse;Épinal (Algérie);1930;F", 1);
  const ListeErreurs erreurAccents = {Cp1252("Erreur date naissance ligne n° 1 : 1930 de MÉIER-MOIÉ Marie Thérèse")};
  const std::string communes(kCommunes);  // UTF-8

  struct Cas {
    const char* description;
    std::string deces, communes, corse;
    std::string sortie;
    ListeErreurs erreurs;
  };
  const Cas cas[] = {
      {"ASCII", FichierDeces({Enregistrement(ascii)}), Cp1252(communes), "", ligneAscii, {}},
      {"Windows-1252 accents", FichierDeces({EnCp1252(accents)}), Cp1252(communes), "", ligneAccents, erreurAccents},
      {"UTF-8 accents", FichierDeces({Enregistrement(accents)}), Cp1252(communes), "", ligneAccents, erreurAccents},
      {"UTF-8 tables", FichierDeces({EnCp1252(accents)}), communes, "", ligneAccents, erreurAccents},
      {"characters Windows-1252 lacks: their plain letter",
       FichierDeces({Enregistrement({"NGUYỄN*THỊ/", "2", "19300101", "25056", "", "", "20190105", "25056", "1"})}),
       communes, "",
       LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 1;NGUYEN;Thi;Besançon (25);01/01/1930;F", 1),
       {}},
      // A line that is not wholly UTF-8 is kept byte for byte, bar the case mapping.
      {"an invalid sequence beside a valid one",
       FichierDeces({Enregistrement({"M\xC3\x89IER*JEAN/", "1", "19300101", "99352", "\xC9PINAL", "ALG\xC3\x89RIE",
                                     "20190105", "25056", "12"})}),
       communes, "",
       Cp1252("NIMEGUEV3_BASE;§25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 12;") +
           "M\xC3\x89IER;Jean;\xC9pinal (Alg\xE3\x89rie);01/01/1930;M; ;;;;;;;;;;;;;;;;;;;;;;1;\r\n",
       {}},
      {"a byte order mark on the communes table", FichierDeces({Enregistrement(ascii)}), "\xEF\xBB\xBF" + communes, "",
       ligneAscii, {}},
      {"a byte order mark on a legacy table",
       FichierDeces({Enregistrement({"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "", "20190105", "20004",
                                     "12"})}),
       communes, "\xEF\xBB\xBF" "20004;25056\r\n", ligneAscii, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.description);
    const Conversion conversion = Convertit("deces.csv", c.deces, c.communes, c.corse);
    EXPECT_EQ(conversion.sortie, c.sortie);
    EXPECT_EQ(conversion.erreurs, c.erreurs);
  }
}

// The fixed-width form, in either encoding, converts as the semicolon form of
// the same records does; its record N is line N.
TEST(Encodages, TheFixedWidthFormConvertsLikeTheSemicolonForm) {
  using Champs = std::array<std::string_view, 9>;
  const Champs actes[] = {
      {"DUPONT*JEAN-PIERRE/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"},
      {"MÉIER-MOIÉ*MARIE THÉRÈSE/", "2", "1925", "99352", "ÉPINAL", "ALGÉRIE", "20190220", "01053", "183"},
      {"DURAND*PAUL/", "1", "19300101", "12345", "RODEZ", "", "20191231", "", ""},  // cut after the death date
  };
  std::vector<std::string> pointsVirgules, largeurFixe;
  for (const Champs& acte : actes) {
    pointsVirgules.push_back(Enregistrement(acte));
    std::array<std::string, 9> convertis;
    for (std::size_t k = 0; k < 9; ++k) convertis[k] = Cp1252(acte[k]);
    largeurFixe.push_back(EnregistrementLargeurFixe({convertis[0], convertis[1], convertis[2], convertis[3], convertis[4],
                                                     convertis[5], convertis[6], convertis[7], convertis[8]}));
  }
  largeurFixe[2].resize(162);
  const std::string cp1252 = Lignes(largeurFixe);
  ASSERT_EQ(largeurFixe[1].size(), 176u);

  const Conversion attendue = {
      LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;deces-2023.txt;Acte n° 12;DUPONT;Jean Pierre;Besançon (25);"
                    "01/01/1930;M", 1) +
          LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;20/02/2019;;deces-2023.txt;Acte n° 183;MÉIER-MOIÉ;"
                        "Marie Thérèse;Épinal (Algérie);1925;F", 2) +
          LigneAttendue("00000;Inconnue;00;Inconnu;D;31/12/2019;;deces-2023.txt;Acte n°  (00000);DURAND;Paul;"
                        "Inconnue (00);01/01/1930;M", 3),
      {Cp1252("Erreur date naissance ligne n° 2 : 1925 de MÉIER-MOIÉ Marie Thérèse"),
       Cp1252("Code commune de décès, ligne n° 3 : 00000 de DURAND Paul")},
  };
  const std::pair<const char*, std::string> fichiers[] = {
      {"semicolon form, UTF-8", FichierDeces(pointsVirgules)},
      {"fixed width, Windows-1252", cp1252},
      {"fixed width, UTF-8", Windows1252VersUtf8(cp1252)},  // positions count characters
      {"fixed width, UTF-8 with a byte order mark", "\xEF\xBB\xBF" + Windows1252VersUtf8(cp1252)},
  };
  for (const auto& [description, deces] : fichiers) {
    SCOPED_TRACE(description);
    const Conversion conversion = Convertit("deces-2023.txt", deces, Cp1252(kCommunes));
    EXPECT_EQ(conversion.sortie, attendue.sortie);
    EXPECT_EQ(conversion.erreurs, attendue.erreurs);
  }
}

// Letters Windows-1252 lacks take one byte each once read, as their plain
// letter: the fixed-width fields after them stay in place.
TEST(Encodages, LettersWindows1252LacksKeepTheFixedWidthPositions) {
  // Padded to `largeur` characters; EnregistrementLargeurFixe, which counts
  // bytes, then adds nothing.
  const auto AuLarge = [](std::string_view utf8, std::size_t largeur) {
    const auto suites = std::ranges::count_if(utf8, [](char o) { return (static_cast<unsigned char>(o) & 0xC0) == 0x80; });
    return std::string(utf8) + std::string(largeur - (utf8.size() - static_cast<std::size_t>(suites)), ' ');
  };
  const std::string nom = AuLarge("WAŁĘSA*STANISŁAW/", 80), commune = AuLarge("ŞANLIURFA", 30),
                    pays = AuLarge("TÜRKİYE", 30);
  const std::string largeurFixe =
      EnregistrementLargeurFixe({nom, "1", "19430929", "99352", commune, pays, "20190105", "25056", "7"});
  ASSERT_EQ(largeurFixe.size(), 176u + 6);  // Ł Ę Ł Ş Ü İ: two bytes each

  const std::string attendue = LigneAttendue(
      "25056;Besançon;25;L25;D;05/01/2019;;deces-2023.txt;Acte n° 7;WALESA;Stanislaw;Sanliurfa (Türkiye);29/09/1943;M",
      1);
  const std::pair<const char*, std::string> fichiers[] = {
      {"fixed width", Lignes({largeurFixe})},
      {"semicolon form", FichierDeces({Enregistrement({"WAŁĘSA*STANISŁAW/", "1", "19430929", "99352", "ŞANLIURFA",
                                                       "TÜRKİYE", "20190105", "25056", "7"})})},
  };
  for (const auto& [description, deces] : fichiers) {
    SCOPED_TRACE(description);
    const Conversion conversion = Convertit("deces-2023.txt", deces, Cp1252(kCommunes));
    EXPECT_EQ(conversion.sortie, attendue);
    EXPECT_TRUE(conversion.erreurs.empty());
  }
}

// Births beyond "980" take the deaths file's commune and country only when
// it gives a country: INSEE gives none for the overseas collectivities, nor
// now and then for a birth abroad, and the table's name then serves.
TEST(Naissances, BeyondTheDepartmentsTheCountryOrElseTheTablesName) {
  struct Cas {
    const char* code;
    const char* commune;
    const char* pays;
    const char* texte;
  };
  const Cas cas[] = {
      {"98818", "NOUMEA", "", "Nouméa (988)"},
      {"98735", "PAPEETE", "", "Papeete (987)"},
      {"98899", "NULLE PART", "", "Inconnue (00)"},  // missing from the table
      {"99134", "MADRID", "", "Espagne (99)"},
      {"99134", "MADRID", "  ", "Espagne (99)"},      // capitalised, nothing is left of it
      {"99134", "MADRID", "ESPAGNE", "Madrid (Espagne)"},
  };
  std::vector<std::string> actes, attendues;
  for (const Cas& c : cas) {
    actes.push_back(Enregistrement({"DUPONT*JEAN/", "1", "19300101", c.code, c.commune, c.pays, "20190105", "25056",
                                    std::to_string(actes.size() + 1)}));
    attendues.push_back(LigneAttendue(std::string("25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° ") +
                                          std::to_string(actes.size()) + ";DUPONT;Jean;" + c.texte + ";01/01/1930;M",
                                      static_cast<int>(actes.size())));
  }
  const std::string communes = Cp1252(
      "25056;Besançon;25;L25\r\n98818;Nouméa;988;Nouvelle-Calédonie\r\n"
      "98735;Papeete;987;Polynésie française\r\n99134;Espagne;99;Étranger\r\n");
  std::string toutes;
  for (const std::string& ligne : attendues) toutes += ligne;
  EXPECT_EQ(Convertit("deces.csv", FichierDeces(actes), communes).sortie, toutes);
}

TEST_F(Traitement, DepartmentFilterWritesRecordsBornOrDeadThere) {
  EcritCommunes(dossier);
  // Birth and death places: 25/01, 01/25, 01/01, unknown/unknown, 2A/01.
  const std::vector<std::string> actes = {
      Enregistrement({"A*UN/", "1", "19300101", "25056", "", "", "20190101", "01053", "1"}),
      Enregistrement({"B*DEUX/", "1", "19300101", "01053", "", "", "20190101", "25462", "2"}),
      Enregistrement({"C*TROIS/", "1", "19300101", "01053", "", "", "20190101", "01053", "3"}),
      Enregistrement({"D*QUATRE/", "1", "19300101", "99998", "", "", "20190101", "99999", "4"}),
      Enregistrement({"E*CINQ/", "1", "19300101", "2A004", "", "", "20190101", "01053", "5"}),
  };
  const std::string nom = "décès-2019.csv";
  const std::string nom1252 = "d\xE9" "c\xE8s-2019.csv";
  const std::vector<std::string> lignes = {
      LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;01/01/2019;;" + nom + ";Acte n° 1;A;Un;Besançon (25);01/01/1930;M", 1),
      LigneAttendue("25462;Pontarlier;25;L25;D;01/01/2019;;" + nom + ";Acte n° 2;B;Deux;Bourg-en-Bresse (01);01/01/1930;M", 2),
      LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;01/01/2019;;" + nom + ";Acte n° 3;C;Trois;Bourg-en-Bresse (01);01/01/1930;M",
            3),
      LigneAttendue("00000;Inconnue;00;Inconnu;D;01/01/2019;;" + nom + ";Acte n° 4 (99999);D;Quatre;Inconnue (00);01/01/1930;M",
            4),
      LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;01/01/2019;;" + nom + ";Acte n° 5;E;Cinq;Ajaccio (2A);01/01/1930;M", 5),
  };
  ASSERT_NE(lignes[0].find(nom1252), std::string::npos);  // the file name is written in Windows-1252

  // As typed, the code to compare and name with (spaces gone, capitals), the records written.
  const std::map<std::string, std::pair<std::string, std::vector<int>>> ecrits = {
      {"25", {"25", {1, 2}}}, {"01", {"01", {1, 2, 3, 5}}}, {"00", {"00", {4}}}, {" 25 ", {"25", {1, 2}}},
      {"2", {"2", {}}},       {"2a", {"2A", {5}}},          {"2A", {"2A", {5}}}};
  for (const auto& [tape, filtre] : ecrits) {
    const auto& [departement, numeros] = filtre;
    SCOPED_TRACE("department [" + tape + "]");
    erreurs.clear();
    Ouvre(nom, FichierDeces(actes), tape);
    // Filtered out or not, record 4 reports its unknown death place.
    EXPECT_EQ(Lance(), 1);
    EXPECT_EQ(erreurs.size(), 1u);
    std::string attendu;
    for (int n : numeros) attendu += lignes[n - 1];
    EXPECT_EQ(Sortie("_d" + departement + "-" + nom), attendu);
  }
}

TEST_F(Traitement, ReportsComeInTheirOrder) {
  EcritCommunes(dossier);
  const std::vector<std::string> actes = {
      Enregistrement({"A*UN/", "1", "19300101", "25056", "", "", "20190101", "25056", "1"}),
      Enregistrement({"B*DEUX/", "1", "19300101", "01053", "", "", "20190101", "01053", "2"}),
      Enregistrement({"C*TROIS/", "1", "1930", "25056", "", "", "2019", "99999", "3"}),
  };
  Ouvre("deces.csv", FichierDeces(actes), "25");
  EXPECT_EQ(Lance(), 3);
  const std::vector<std::string> attendu = {
      "tables", "debut",
      "acte 1", "ecrit 1", "evenements",
      "acte 2", "evenements",  // filtered out: nothing written
      "acte 3", "ecrit 3", "evenements",
      "comptes 3", "fin 3",
  };
  EXPECT_EQ(rapport.journal, attendu);
  EXPECT_TRUE(rapport.ouvertsAuComptage);
  EXPECT_TRUE(rapport.fermesALaFin);
  EXPECT_EQ(rapport.sortieALaFin.size(), fs::file_size(CheminNatif(contexte.CheminSortie)));
  EXPECT_EQ(std::count(rapport.sortieALaFin.begin(), rapport.sortieALaFin.end(), '\n'), 2);
}

TEST_F(Traitement, HeaderOnlyFileWritesNothing) {
  EcritCommunes(dossier);
  Ouvre("deces.csv", FichierDeces({}));
  EXPECT_EQ(Lance(), 0);
  EXPECT_EQ(Sortie("-deces.csv"), "");
  EXPECT_EQ(rapport.journal, (std::vector<std::string>{"tables", "debut", "comptes 0", "fin 0"}));
  EXPECT_TRUE(rapport.fermesALaFin);
}

// Records whose death codes are chosen to exercise the monthly switch rule;
// 150 records, so a part must hold more than 150 div 15 = 10 records before
// the next can start. Birth places are unknown; the code's first two digits
// give the department.
std::string CodeDeces(int n) {
  auto code = [](int departement, int commune) {
    const std::string d = std::to_string(departement), c = std::to_string(commune);
    return std::string(2 - d.size(), '0') + d + std::string(3 - c.size(), '0') + c;
  };
  if (n == 5) return code(1, 1);    // smaller, but only the 5th record of part 1
  if (n == 11) return code(1, 1);   // the earliest record that can open part 2
  if (n == 30) return "88888";      // unknown: "00000" never switches
  if (n == 32) return "99200";
  if (n == 33) return "99100";      // smaller, but from 99000 up: no switch
  if (n == 34) return code(1, 34);  // opens part 3
  if (n == 44) return code(1, 36);  // smaller, but only the 11th record of part 3
  if (n == 45) return code(1, 1);   // opens part 4 as its 12th record
  if (n == 61) return code(25, 50);
  if (n >= 62 && n <= 72) return code(25, n - 61);  // part 5, all filtered out
  if (n >= 73) return code(1, n - 72);               // part 6
  return code(1, n + 1);
}

std::string LigneMensuelle(int n, std::string_view dateNaissance = "01/01/1930") {
  const std::string code = CodeDeces(n);
  return LigneAttendue(code + ";Commune" + code + ";" + code.substr(0, 2) + ";L;D;01/01/2019;;deces.csv;Acte n° " +
                   std::to_string(n) + ";NOM;Prenom;Inconnue (00);" + std::string(dateNaissance) + ";M",
               n);
}

TEST_F(Traitement, MonthlyRunSwitchesPartsByTheRule) {
  std::string communes;
  for (int n = 1; n <= 150; ++n) {
    const std::string code = CodeDeces(n);
    if (code != "88888") communes += code + ";Commune" + code + ";" + code.substr(0, 2) + ";L\n";
  }
  EcritTables(dossier, communes);
  std::vector<std::string> actes;
  for (int n = 1; n <= 150; ++n)
    actes.push_back(Enregistrement({"NOM*PRENOM/", "1", "19300101", "", "", "", "20190101", CodeDeces(n),
                                    std::to_string(n)}));
  Ouvre("deces.csv", FichierDeces(actes), "01", true);
  ASSERT_TRUE(contexte.Mensuel);
  EXPECT_EQ(Lance(), 1);  // record 30's unknown place

  // Parts by record numbers; only department 01 is written, so part 5 stays empty.
  const std::vector<std::pair<int, int>> parties = {{1, 10}, {11, 33}, {34, 44}, {45, 61}, {62, 72}, {73, 150}};
  for (std::size_t j = 0; j < parties.size(); ++j) {
    std::string attendu;
    for (int n = parties[j].first; n <= parties[j].second; ++n)
      if (CodeDeces(n).starts_with("01")) attendu += LigneMensuelle(n);
    const std::string nom = "_d01-deces-m0" + std::to_string(j + 1) + ".csv";
    SCOPED_TRACE(nom);
    EXPECT_EQ(Sortie(nom), attendu);
  }
  EXPECT_TRUE(Sortie("_d01-deces-m05.csv").empty());
  EXPECT_FALSE(fs::exists(dossier.Chemin() / CheminNatif(std::string(kPrefixe) + "_d01-deces-m07.csv")));

  // Each part is reported by the record that opens it, before that record is written.
  std::vector<std::string> changements;
  for (std::size_t k = 1; k < rapport.journal.size(); ++k)
    if (rapport.journal[k].starts_with("partie")) changements.push_back(rapport.journal[k - 1] + " " + rapport.journal[k]);
  EXPECT_EQ(changements, (std::vector<std::string>{"acte 11 partie m02", "acte 34 partie m03", "acte 45 partie m04",
                                                   "acte 62 partie m05", "acte 73 partie m06"}));
  EXPECT_EQ(contexte.CheminSortie, dossier.DossierUtf8() + std::string(kPrefixe) + "_d01-deces-m06.csv");
}

// A record line longer than the limit is not read: an error line, no import
// line, and the records after it as usual, in either form, on one thread or
// two, whatever the blocks.
TEST_F(Traitement, ARecordLineTooLongIsAnErrorLineAndTheRunGoesOn) {
  EcritCommunes(dossier);
  contexte.LongueurMaxLigne = 200;
  const std::string numero(300, '9');
  const Champs longue = {"DURAND*PAUL/", "1", "1930", "", "", "", "", "", numero};
  const std::string pointsVirgules = FichierDeces({kQuatreActes[0], kQuatreActes[1], Enregistrement(longue), kQuatreActes[3]});
  std::vector<std::string> fixes;
  for (const Champs& champs : {kChampsQuatreActes[0], kChampsQuatreActes[1], kChampsQuatreActes[2], kChampsQuatreActes[3]})
    fixes.push_back(EnregistrementLargeurFixe(champs));
  fixes[2] += std::string(300, ' ');  // past the fields, but part of the line
  for (const auto& [nom, deces] : {std::pair<std::string, std::string>{"deces.csv", pointsVirgules}, {"deces.txt", Lignes(fixes)}}) {
    for (const auto& [fils, taille] : {std::pair{1, std::size_t{0}}, {2, 0}, {1, 64}, {2, 64}}) {
      SCOPED_TRACE(nom + ", " + std::to_string(fils) + " threads, blocks of " + std::to_string(taille));
      erreurs.clear();
      contexte.FilsTraitement = fils;
      contexte.TailleBlocs = taille;
      Ouvre(nom, deces);
      EXPECT_EQ(Lance(), 1);
      EXPECT_EQ(erreurs, ListeErreurs{Cp1252("Ligne trop longue, ligne n° 3")});
      const std::vector<std::string> lignes = LignesDesQuatreActes(nom);
      EXPECT_EQ(Sortie("-" + nom), lignes[0] + lignes[1] + lignes[3]);
    }
  }
}

// A line too long tells nothing of where the batch of death places stands:
// it switches to no part and leaves the previous code as it was, but counts
// among the part's records like any record.
TEST_F(Traitement, ALineTooLongStartsNoPartButCountsInItsPart) {
  const auto code = [](int n) { return n == 21 || n == 32 ? std::string("01001") : "01" + std::to_string(100 + n); };
  std::string communes;
  for (int n = 1; n <= 150; ++n) communes += code(n) + ";C;01;L\n";
  EcritTables(dossier, communes);
  std::vector<std::string> actes;
  for (int n = 1; n <= 150; ++n) {
    const std::string nom = n == 20 || n == 25 ? std::string(300, 'A') : "NOM";
    actes.push_back(Enregistrement({nom + "*P/", "1", "19300101", "", "", "", "20190101", n == 20 ? "01001" : code(n),
                                    std::to_string(n)}));
  }
  contexte.LongueurMaxLigne = 200;
  for (const auto& [fils, taille] : {std::pair{1, std::size_t{0}}, {2, 64}}) {
    SCOPED_TRACE(std::to_string(fils) + " threads, blocks of " + std::to_string(taille));
    erreurs.clear();
    rapport.journal.clear();
    contexte.FilsTraitement = fils;
    contexte.TailleBlocs = taille;
    Ouvre("deces.csv", FichierDeces(actes), "", true);
    EXPECT_EQ(Lance(), 2);
    // 21 sorts before 19: a switch, the line between told nothing. 32 is the
    // twelfth record of part 2 only if 25 counts.
    std::vector<std::string> changements;
    for (std::size_t k = 1; k < rapport.journal.size(); ++k)
      if (rapport.journal[k].starts_with("partie"))
        changements.push_back(rapport.journal[k - 1] + " " + rapport.journal[k]);
    EXPECT_EQ(changements, (std::vector<std::string>{"acte 21 partie m02", "acte 32 partie m03"}));
    EXPECT_EQ(erreurs, (ListeErreurs{Cp1252("Ligne trop longue, ligne n° 20"), Cp1252("Ligne trop longue, ligne n° 25")}));
  }
}

// The tables' lines too long to be read are told first among the run's
// error lines, and counted with them.
TEST_F(Traitement, TheTablesLinesTooLongComeFirstAmongTheErrorLines) {
  EcritTables(dossier, Cp1252(kCommunes) + std::string(300, 'x') + "\r\n");
  contexte.LongueurMaxLigne = 200;
  Ouvre("deces.csv", FichierDeces({kQuatreActes[0], kQuatreActes[2]}));
  EXPECT_EQ(Lance(), 4);
  ASSERT_EQ(erreurs.size(), 4u);
  EXPECT_EQ(erreurs[0], Cp1252("dico_communes.csv : 1 ligne trop longue ignorée"));
  EXPECT_EQ(Sortie("-deces.csv").substr(0, LignesDesQuatreActes("deces.csv")[0].size()),
            LignesDesQuatreActes("deces.csv")[0]);
}

// Passing over a line of megabytes, the run asks whether to stop at every
// read, not once the line is over: a stop acts before that record.
TEST_F(Traitement, AStopRequestActsWhileALineTooLongIsPassedOver) {
  class Arret : public RapportEnregistre {
   public:
    Arret(const Contexte& contexte, ListeErreurs& erreurs, int arretA)
        : RapportEnregistre(contexte, erreurs), arretA_(arretA) {}
    bool ArretDemande() override { return ++questions == arretA_; }
    int questions = 0;

   private:
    int arretA_;
  };
  EcritCommunes(dossier);
  struct Cas {
    const char* description;
    std::string deces;
    int avant;  // the records before the long line
  };
  const Cas cas[] = {
      {"a first record of 5 MB", FichierDeces({std::string(5 << 20, 'x'), kQuatreActes[0]}), 0},
      {"5 MB of NUL bytes after two records",
       FichierDeces({kQuatreActes[0], kQuatreActes[1]}) + std::string(5 << 20, '\0'), 2},
  };
  for (const Cas& c : cas) {
    for (const int fils : {1, 2}) {
      SCOPED_TRACE(std::string(c.description) + ", " + std::to_string(fils) + " threads");
      contexte.FilsTraitement = fils;
      Ouvre("deces.csv", c.deces);
      Arret jamais(contexte, erreurs, 0);
      Traite(contexte, tables, jamais);
      EXPECT_GE(jamais.questions, c.avant + 1 + 4);  // once a record, and at each MB read

      Ouvre("deces.csv", c.deces);
      Arret arret(contexte, erreurs, c.avant + 1);
      EXPECT_THROW(Traite(contexte, tables, arret), TraitementInterrompu);
      EXPECT_EQ(std::count(arret.journal.begin(), arret.journal.end(), "acte " + std::to_string(c.avant + 1)), 0);
      EXPECT_FALSE(contexte.Sortie.EstOuvert());
    }
  }
}

// Not counted when it opened (the command line does not count), the file is
// read to its end once: the run sets the number it read, and tells the bytes
// read as it goes, up to the file's size.
TEST_F(Traitement, WithoutACountTheRunReadsToTheEndOfTheFile) {
  EcritCommunes(dossier);
  const std::vector<std::string> actes(150, kQuatreActes[0]);
  dossier.Ecrit("deces.csv", FichierDeces(actes));
  ReponsesScriptees reponses("", true, false);
  contexte.TailleBlocs = 1000;
  OuvreFichierDeces(contexte, dossier.DossierUtf8() + "deces.csv", reponses);
  EXPECT_EQ(contexte.NbActes, kActesNonComptes);
  EXPECT_EQ(reponses.questions, (std::vector<std::string>{"compte -1", "departement"}));  // no monthly question
  EXPECT_FALSE(contexte.Mensuel);

  EXPECT_EQ(Lance(), 0);
  EXPECT_EQ(contexte.NbActes, 150);
  EXPECT_EQ(rapport.journal[rapport.journal.size() - 2], "comptes 150");
  EXPECT_EQ(std::count(rapport.journal.begin(), rapport.journal.end(), "ecrit 150"), 1);
  const auto taille = fs::file_size(dossier.Chemin() / "deces.csv");
  ASSERT_GT(rapport.octets.size(), 10u);
  EXPECT_TRUE(std::is_sorted(rapport.octets.begin(), rapport.octets.end()));
  EXPECT_EQ(rapport.octets.back(), std::make_pair(std::uint64_t{taille}, std::uint64_t{taille}));
}

TEST_F(Traitement, AFileThatShrankAfterTheCountReadsEmptyRecords) {
  EcritCommunes(dossier);
  const std::vector<std::string> actes(5, kQuatreActes[0]);
  Ouvre("deces.csv", FichierDeces(actes));
  dossier.Ecrit("deces.csv", FichierDeces({kQuatreActes[0], kQuatreActes[1], kQuatreActes[3]}));
  EXPECT_EQ(Lance(), 6);

  const std::vector<std::string> lignes = LignesDesQuatreActes("deces.csv");
  const std::string vide = "00000;Inconnue;00;Inconnu;D;;;deces.csv;Acte n°  (00000);;;Inconnue (00);;F";
  EXPECT_EQ(Sortie("-deces.csv"), lignes[0] + lignes[1] + LigneAttendue(
      "25462;Pontarlier;25;L25;D;31/12/2019;;deces.csv;Acte n° 4;L'HOMME;Jean:luc;Pontarlier (25);01/01/1940;M", 3) +
      LigneAttendue(vide, 4) + LigneAttendue(vide, 5));
  EXPECT_EQ(erreurs[0], Cp1252("Erreur date naissance ligne n° 4 :  de  "));
  EXPECT_EQ(erreurs[2], Cp1252("Code commune de décès, ligne n° 4 : 00000 de  "));
  EXPECT_EQ(rapport.journal[rapport.journal.size() - 2], "comptes 5");
}

TEST_F(Traitement, LinesAddedAfterTheCountAreNotRead) {
  EcritCommunes(dossier);
  Ouvre("deces.csv", FichierDeces({kQuatreActes[0]}));
  dossier.Ecrit("deces.csv", FichierDeces({kQuatreActes[0], kQuatreActes[1]}));
  EXPECT_EQ(Lance(), 0);
  EXPECT_EQ(Sortie("-deces.csv"), LignesDesQuatreActes("deces.csv")[0]);
}

TEST_F(Traitement, AFileSavedAnewAfterTheCountIsReadAsItIsNow) {
  EcritCommunes(dossier);
  Ouvre("deces.csv", FichierDeces({kQuatreActes[0], kQuatreActes[1]}));
  // An editor saves a new copy and puts it in the old one's place. Windows
  // never replaces a file that a program holds open: there it writes over it.
#ifdef _WIN32
  dossier.Ecrit("deces.csv", FichierDeces({kQuatreActes[1], kQuatreActes[0]}));
#else
  dossier.Ecrit("copie.csv", FichierDeces({kQuatreActes[1], kQuatreActes[0]}));
  fs::rename(dossier.Chemin() / "copie.csv", dossier.Chemin() / "deces.csv");
#endif
  EXPECT_EQ(Lance(), 0);
  EXPECT_EQ(Sortie("-deces.csv"),
            LigneAttendue("01053;Bourg-en-Bresse;01;L01;D;20/02/2019;;deces.csv;Acte n° A7;MARTIN;Marie Louise;"
                          "Alger (Algerie);15/03/1925;F", 1) +
                LigneAttendue("25056;Besançon;25;L25;D;05/01/2019;;deces.csv;Acte n° 12;DUPONT;Jean Pierre;"
                              "Besançon (25);01/01/1930;M", 2));
}

TEST_F(Traitement, APartFileThatCannotBeCreatedEndsTheRunWithCompleteLines) {
  std::string communes;
  for (int n = 1; n <= 150; ++n) communes += CodeDeces(n) + ";Commune" + CodeDeces(n) + ";" + CodeDeces(n).substr(0, 2) + ";L\n";
  EcritTables(dossier, communes);
  std::vector<std::string> actes;
  for (int n = 1; n <= 150; ++n)
    actes.push_back(Enregistrement({"NOM*PRENOM/", "1", n == 3 ? "1930" : "19300101", "", "", "", "20190101",
                                    CodeDeces(n), std::to_string(n)}));
  fs::create_directory(dossier.Chemin() / CheminNatif(std::string(kPrefixe) + "-deces-m02.csv"));
  Ouvre("deces.csv", FichierDeces(actes), "", true);

  EXPECT_THROW(Lance(), ErreurFichier);
  EXPECT_FALSE(contexte.Entree.EstOuvert());
  EXPECT_FALSE(contexte.Sortie.EstOuvert());
  std::string partie1;
  for (int n = 1; n <= 10; ++n) partie1 += LigneMensuelle(n, n == 3 ? "1930" : "01/01/1930");
  EXPECT_EQ(Sortie("-deces-m01.csv"), partie1);
  EXPECT_EQ(erreurs.size(), 1u);  // the lines found so far stay
  EXPECT_EQ(rapport.journal.back(), "acte 11");
}

#ifdef __unix__
// The disk is full (a file size limit of 0 bytes, in a child process): the
// run fails, closes both files and never reports its end.
TEST_F(Traitement, AWriteFailureIsAnErreurFichierNeverASuccess) {
  EcritCommunes(dossier);
  Ouvre("deces.csv", FichierDeces(kQuatreActes));
  const auto surDisquePlein = [this] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit rien = {0, 0};
    setrlimit(RLIMIT_FSIZE, &rien);
    try {
      Lance();
      std::_Exit(1);
    } catch (const ErreurFichier&) {
    }
    const bool fermes = !contexte.Entree.EstOuvert() && !contexte.Sortie.EstOuvert();
    const bool sansFin = std::count(rapport.journal.begin(), rapport.journal.end(), "fin 3") == 0;
    std::_Exit(fermes && sansFin ? 0 : 2);
  };
  EXPECT_EXIT(surDisquePlein(), testing::ExitedWithCode(0), "");
}
#endif

// Asked to stop, the run ends before the next record with the lines so far
// whole on disk, both files closed, and says which file is incomplete.
TEST_F(Traitement, AStopRequestEndsTheRunAfterTheRecordInProgress) {
  class Arret : public RapportEnregistre {
   public:
    using RapportEnregistre::RapportEnregistre;
    bool ArretDemande() override { return ++questions > 2; }
    int questions = 0;
  };
  EcritCommunes(dossier);
  Ouvre("deces.csv", FichierDeces(kQuatreActes));
  Arret arret(contexte, erreurs);
  try {
    Traite(contexte, tables, arret);
    FAIL() << "the run went to its end";
  } catch (const TraitementInterrompu& e) {
    EXPECT_NE(std::string(e.what()).find(std::string(kPrefixe) + "-deces.csv » est incomplet"), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(contexte.Entree.EstOuvert());
  EXPECT_FALSE(contexte.Sortie.EstOuvert());
  const auto lignes = LignesDesQuatreActes("deces.csv");
  EXPECT_EQ(Sortie("-deces.csv"), lignes[0] + lignes[1]);
  EXPECT_EQ(arret.journal.back(), "evenements");
}

// Each run reads the tables its deaths file designates: those in memory
// serve again only when they come from the same folder and none of its four
// files has changed in size or time since; every run says whose they are.
TEST_F(Traitement, TablesFollowEachDeathsFile) {
  DossierTemporaire installees, autre;
  EcritTables(installees, "25056;installees;25;L\r\n");
  EcritTables(dossier, "25056;a cote;25;L\r\n");
  autre.Ecrit("deces.csv", FichierDeces({kQuatreActes[0]}));
  contexte.DossierTablesInstallees = installees.DossierUtf8();
  const auto lance = [&](const DossierTemporaire& ou) {
    ReponsesScriptees reponses;
    OuvreFichierDeces(contexte, ou.DossierUtf8() + "deces.csv", reponses);
    contexte.DossierTablesInstallees = installees.DossierUtf8();
    Lance();
    const std::string sortie = LitTout(CheminNatif(contexte.CheminSortie));
    const std::size_t nom = sortie.find("25056;") + 6;  // the death place's name, from the tables read
    return sortie.substr(nom, sortie.find(";25;") - nom) + " <- " +
           (rapport.tablesInstallees ? std::string("installees") : rapport.dossierTables);
  };
  dossier.Ecrit("deces.csv", FichierDeces({kQuatreActes[0]}));
  EXPECT_EQ(lance(dossier), "a cote <- " + dossier.DossierUtf8());
  EXPECT_EQ(lance(autre), "installees <- installees");
  EXPECT_EQ(lance(dossier), "a cote <- " + dossier.DossierUtf8());

  // The same size and time of last change: the tables in memory serve.
  const fs::path communes = dossier.Chemin() / "dico_communes.csv";
  const auto date = fs::last_write_time(communes);
  dossier.Ecrit("dico_communes.csv", "25056;A COTE;25;L\r\n");
  fs::last_write_time(communes, date);
  EXPECT_EQ(lance(dossier), "a cote <- " + dossier.DossierUtf8());
  // A change of time alone, or of size alone, and they are read again.
  fs::last_write_time(communes, date + std::chrono::seconds(2));
  EXPECT_EQ(lance(dossier), "A COTE <- " + dossier.DossierUtf8());
  dossier.Ecrit("dico_communes.csv", "25056;encore une fois;25;L\r\n");
  fs::last_write_time(communes, date + std::chrono::seconds(2));
  EXPECT_EQ(lance(dossier), "encore une fois <- " + dossier.DossierUtf8());
  EXPECT_EQ(std::count(rapport.journal.begin(), rapport.journal.end(), "tables"), 6) << "one report a run";
}

// Which folder a run reads: the user's tables beside the deaths file when any
// of the four is there, else the installed ones; a folder imposed by the
// front-end before both.
TEST_F(Traitement, TablesComeFromBesideTheFileElseFromTheInstalledFolder) {
  struct Cas {
    const char* description;
    std::vector<const char*> aCote;  // tables written beside the deaths file
    bool installeesConnues, imposees;
    const char* attendu;  // whose tables serve: "installees", "imposees", "a cote", or the fatal text
  };
  const Cas cas[] = {
      {"none beside", {}, true, false, "installees"},
      {"all four beside", {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"}, true, false,
       "a cote"},
      {"only one beside", {"dico_communes.csv"}, true, false, "dico_corse.csv absent, arrêt du programme !"},
      {"only the last beside", {"dico_yvelines.csv"}, true, false, "dico_communes.csv absent, arrêt du programme !"},
      {"none beside, none installed", {}, false, false, "dico_communes.csv absent, arrêt du programme !"},
      {"imposed", {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"}, true, true,
       "imposees"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.description);
    // Each folder names Besançon its own way, so the output says whose tables served.
    DossierTemporaire deces, installees, imposees;
    for (std::string_view nom : c.aCote) deces.Ecrit(nom, nom == "dico_communes.csv" ? "25056;a cote;25;L\r\n" : "");
    EcritTables(installees, "25056;installees;25;L\r\n");
    EcritTables(imposees, "25056;imposees;25;L\r\n");
    Contexte contexte;
    if (c.installeesConnues) contexte.DossierTablesInstallees = installees.DossierUtf8();
    if (c.imposees) contexte.DossierTablesImpose = imposees.DossierUtf8();
    deces.Ecrit("deces.csv", FichierDeces({kQuatreActes[0]}));
    ReponsesScriptees reponses;
    OuvreFichierDeces(contexte, deces.DossierUtf8() + "deces.csv", reponses);
    std::optional<TablesLieux> tables;
    ListeErreurs erreurs;
    RapportEnregistre rapport(contexte, erreurs);

    const std::string fatal = TexteFatal([&] { Traite(contexte, tables, rapport); });
    if (fatal != "(none)") {
      EXPECT_EQ(fatal, c.attendu);
      continue;
    }
    const std::string sortie = LitTout(CheminNatif(contexte.CheminSortie));
    EXPECT_EQ(sortie.substr(0, sortie.find(";25;")), "NIMEGUEV3_BASE;\xA7" "25056;" + std::string(c.attendu));
    const std::string& attendu = c.imposees ? imposees.DossierUtf8()
                                 : c.aCote.empty() ? installees.DossierUtf8() : deces.DossierUtf8();
    EXPECT_EQ(rapport.dossierTables, attendu);
    EXPECT_EQ(rapport.tablesInstallees, std::string_view(c.attendu) == "installees");
  }
}

TEST_F(Traitement, AMissingReferenceFileIsFatalAndLeavesTheOutputEmpty) {
  EcritCommunes(dossier);
  fs::remove(dossier.Chemin() / "dico_seine.csv");
  Ouvre("deces.csv", FichierDeces(kQuatreActes));
  EXPECT_EQ(TexteFatal([&] { Lance(); }), "dico_seine.csv absent, arrêt du programme !");
  EXPECT_FALSE(tables.has_value());
  EXPECT_TRUE(rapport.journal.empty());
  contexte = Contexte();  // the program ends
  EXPECT_EQ(Sortie("-deces.csv"), "");
}

}  // namespace
}  // namespace obitrans
