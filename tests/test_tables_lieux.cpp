// Loading the four reference files: line split, duplicates, odd lines, sizes
// beyond the old fixed capacities, and missing files.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "erreurs.h"
#include "fixtures_deces.h"
#include "resolution_lieux.h"
#include "tables_lieux.h"

namespace obitrans {
namespace {

using namespace std::string_view_literals;
using test::DossierTemporaire;
using test::EcritTables;
using test::TexteFatal;

TEST(TablesLieux, CommuneLinesSplitIntoFourFieldsWithTheRestAsLibelle) {
  struct Cas {
    std::string_view ligne, code, nom, dept, libelle;
  };
  const Cas cas[] = {
      {"25056;Besan\xE7on;25;L25", "25056", "Besan\xE7on", "25", "L25"},
      {"a;b;c;d;e;f", "a", "b", "c", "d;e;f"},
      {"a;b;c", "a", "b", "", "c"},                     // a pass without ";" yields an empty field
      {"sans separateur", "", "", "", "sans separateur"},
      {"", "", "", "", ""},
      {"\"01001\"; X ;01;", "\"01001\"", " X ", "01", ""},  // no quotes removed, no trimming
      {"a\0;b;c;d"sv, "", "", "", "a\0;b;c;d"sv},
  };
  for (const Cas& c : cas) {
    const Commune commune = DecoupeCommune(c.ligne);
    EXPECT_EQ(commune.code, c.code) << c.ligne;
    EXPECT_EQ(commune.nom, c.nom) << c.ligne;
    EXPECT_EQ(commune.dept, c.dept) << c.ligne;
    EXPECT_EQ(commune.libelle, c.libelle) << c.ligne;
  }
}

TEST(TablesLieux, LegacyLinesSplitAtTheFirstSeparator) {
  struct Cas {
    std::string_view ligne, ancien, nouveau;
  };
  const Cas cas[] = {
      {"20004;2A004", "20004", "2A004"},
      {"a;b;c", "a", "b;c"},
      {"sans", "", "sans"},   // no ";": the whole line is the replacement
      {"", "", ""},
      {";", "", ""},
  };
  for (const Cas& c : cas) {
    const Correspondance paire = DecoupeCorrespondance(c.ligne);
    EXPECT_EQ(paire.ancien, c.ancien) << c.ligne;
    EXPECT_EQ(paire.nouveau, c.nouveau) << c.ligne;
  }
}

TEST(TablesLieux, DuplicatesLastWinsForCommunesFirstForLegacyCodes) {
  DossierTemporaire dossier;
  EcritTables(dossier, "25056;Ancien;25;A\r\n25056;Nouveau;26;N\r\n", "20004;2A004\n20004;2B004\n",
              "75101;75056\n75101;75999\n", "78001;78646\n78001;78000\n");
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());

  const LieuxActe lieux = ChercheCommunes(tables.communes, "25056", "25056");
  EXPECT_EQ(lieux.nomNaissance, "Nouveau");
  EXPECT_EQ(lieux.deptNaissance, "26");
  EXPECT_EQ(lieux.nomDeces, "Nouveau");
  EXPECT_EQ(lieux.deptDeces, "26");
  EXPECT_EQ(lieux.libelleDeces, "N");
  EXPECT_EQ(CodeCorse(tables, "20004"), "2A004");
  EXPECT_EQ(CodeSeine(tables, "75101"), "75056");
  EXPECT_EQ(CodeYvelines(tables, "78001"), "78646");
}

TEST(TablesLieux, ACommuneCodeRepeatedAtAnyDistanceGivesItsLastLine) {
  // The codes of a file are indexed some lines behind its reading: a code
  // seen again 1 to 40 lines later, in the last lines of the file or not.
  DossierTemporaire dossier;
  std::string communes;
  std::map<std::string, std::string> derniers;
  int ligne = 0;
  for (const int distance : {40, 17, 16, 15, 1, 5}) {
    for (int k = 0; k < 3 * distance; ++k, ++ligne) {
      const std::string code = "D" + std::to_string(distance) + "-" + std::to_string(k % distance);
      communes += code + ";N" + std::to_string(ligne) + ";01;L\n";
      derniers[code] = "N" + std::to_string(ligne);
    }
  }
  EcritTables(dossier, communes, "", "", "");
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());
  EXPECT_EQ(tables.communes.Taille(), static_cast<std::size_t>(ligne));
  for (const auto& [code, nom] : derniers) {
    const std::optional<Commune> commune = tables.communes.Cherche(code);
    ASSERT_TRUE(commune) << code;
    EXPECT_EQ(commune->nom, nom) << code;
  }
}

TEST(TablesLieux, EachCodeFindsItsOwnCommuneWhateverItsShape) {
  // Five digits, Corsica's "2A"/"2B" codes and codes of other shapes and
  // lengths, some a byte away from the others, each packed into its key in
  // the index; each code comes again further on, and its last line wins.
  const std::string_view presents[] = {"00000", "99999", "01001", "20004", "2A004", "2B004", "2B999",
                                       "2C004", "2a004", "3A004", "0100",  "010010", "01 01", "0100\xB9",
                                       "A1001", "2A00",  "\xB2" "A004"};
  const std::string_view absents[] = {"00001", "99998", "01002", "20005", "2A005", "2B000", "2D004",
                                      "2A0040", "1001", "01001 ", "0100A", "", "2B99"};
  DossierTemporaire dossier;
  std::string communes;
  for (const std::string_view code : presents) communes += std::string(code) + ";Premier;01;L\n";
  for (int k = 0; k < 20; ++k) communes += "99" + std::to_string(100 + k) + ";Autre;99;L\n";
  for (const std::string_view code : presents) communes += std::string(code) + ";" + std::string(code) + ";01;L\n";
  EcritTables(dossier, communes, "", "", "");
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());
  for (const std::string_view code : presents) {
    const std::optional<Commune> commune = tables.communes.Cherche(code);
    ASSERT_TRUE(commune) << code;
    EXPECT_EQ(commune->code, code);
    EXPECT_EQ(commune->nom, code);
  }
  for (const std::string_view code : absents) EXPECT_FALSE(tables.communes.Cherche(code)) << code;
}

TEST(TablesLieux, EveryLineIsAnEntryIncludingEmptyOnes) {
  DossierTemporaire dossier;
  // An empty file and a file of one empty line both load one empty entry; a
  // trailing line end adds none, two add an empty line.
  EcritTables(dossier, "01001;A;01;L\r\n\r\nsans separateur\r\n", "", "\r\n", "78001;78646\r\n\r\n");
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());
  EXPECT_EQ(tables.communes.Taille(), 3u);
  EXPECT_EQ(tables.corse.Taille(), 1u);
  EXPECT_EQ(tables.seine.Taille(), 1u);
  EXPECT_EQ(tables.yvelines.Taille(), 2u);

  // The empty line and the line without ";" both carry the empty code: the later wins.
  const std::optional<Commune> vide = tables.communes.Cherche("");
  ASSERT_TRUE(vide);
  EXPECT_EQ(vide->libelle, "sans separateur");
  EXPECT_EQ(vide->nom, "");
  ASSERT_NE(tables.corse.Cherche(""), nullptr);
  EXPECT_EQ(*tables.corse.Cherche(""), "");
}

TEST(TablesLieux, LinesAreReadAsEveryTextFileIs) {
  // A byte order mark, a UTF-8 line, a Windows-1252 line, a lone CR, then
  // 0x1A, which ends the file.
  DossierTemporaire dossier;
  EcritTables(dossier,
              "\xEF\xBB\xBF" "01001;B\xC3\xA9ziers;34;L\r\n01002;H\xC9L;01;X\r\n01003;A\rB;01;Y\n01004;Z;01;W\x1A"
              "01005;Q;01;V\n",
              "20004;2A004", "", "\x1A");
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());
  EXPECT_EQ(tables.communes.Taille(), 4u);
  const auto nom = [&](std::string_view code) {
    const std::optional<Commune> commune = tables.communes.Cherche(code);
    return commune ? std::string(commune->nom) + "|" + std::string(commune->libelle) : std::string("absent");
  };
  EXPECT_EQ(nom("01001"), "B\xE9ziers|L");
  EXPECT_EQ(nom("01002"), "H\xC9L|X");
  EXPECT_EQ(nom("01003"), "AB|Y");
  EXPECT_EQ(nom("01004"), "Z|W");
  EXPECT_EQ(nom("01005"), "absent");
  EXPECT_EQ(CodeCorse(tables, "20004"), "2A004");
  EXPECT_EQ(tables.seine.Taille(), 1u);
  EXPECT_EQ(tables.yvelines.Taille(), 1u);
}

// A line longer than the limit is left out, never held, and each file that
// had some says how many in one line; the lines around it load as usual, in
// linear time whatever its length.
TEST(TablesLieux, LinesTooLongAreLeftOutAndCountedInOneWarningAFile) {
  DossierTemporaire dossier;
  const std::string longue = "01009;" + std::string(100, 'x') + ";01;L";
  EcritTables(dossier, "01001;A;01;L\r\n" + longue + "\r\n01002;B;01;L\r\n" + longue, "20004;2A004\r\n",
              longue + "\n" + longue + "\n75101;75056", std::string(3 << 20, '\0'));
  int verifications = 0;
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8(), {64, [&] { ++verifications; }});
  EXPECT_EQ(tables.communes.Taille(), 2u);
  EXPECT_TRUE(tables.communes.Cherche("01002"));
  EXPECT_FALSE(tables.communes.Cherche("01009"));
  EXPECT_EQ(tables.seine.Taille(), 1u);
  EXPECT_EQ(tables.yvelines.Taille(), 0u);  // its one line was too long
  EXPECT_EQ(tables.avertissements,
            (std::vector<std::string>{"dico_communes.csv : 2 lignes trop longues ignor\xE9" "es",
                                      "dico_seine.csv : 2 lignes trop longues ignor\xE9" "es",
                                      "dico_yvelines.csv : 1 ligne trop longue ignor\xE9" "e"}));
  EXPECT_GE(verifications, 3);  // asked at each read while the 3 MB line was passed over
  EXPECT_EQ(ChargeTables(dossier.DossierUtf8(), {200, {}}).avertissements.size(), 1u);  // only the 3 MB line
}

TEST(TablesLieux, FilesLongerThanTheOldCapacitiesAreFullyUsed) {
  // The old fixed tables held 38,700 communes and 366, 81 and 692 pairs, and
  // the Yvelines lookup never reached its 692nd slot.
  DossierTemporaire dossier;
  std::string communes, corse, seine, yvelines;
  for (int k = 1; k <= 38'701; ++k) communes += "C" + std::to_string(k) + ";Nom" + std::to_string(k) + ";01;L\n";
  for (int k = 1; k <= 367; ++k) corse += "20" + std::to_string(k) + ";2A" + std::to_string(k) + "\n";
  for (int k = 1; k <= 82; ++k) seine += "750" + std::to_string(k) + ";S" + std::to_string(k) + "\n";
  for (int k = 1; k <= 693; ++k) yvelines += "78" + std::to_string(k) + ";Y" + std::to_string(k) + "\n";
  EcritTables(dossier, communes, corse, seine, yvelines);
  const TablesLieux tables = ChargeTables(dossier.DossierUtf8());

  EXPECT_EQ(tables.communes.Taille(), 38'701u);
  EXPECT_EQ(ChercheCommunes(tables.communes, "C38701", "C38701").nomDeces, "Nom38701");
  EXPECT_EQ(CodeCorse(tables, "20367"), "2A367");
  EXPECT_EQ(CodeSeine(tables, "75082"), "S82");
  EXPECT_EQ(CodeYvelines(tables, "78692"), "Y692");
  EXPECT_EQ(CodeYvelines(tables, "78693"), "Y693");
}

TEST(TablesLieux, CodesThatDifferInAnyByteNeverShareAKey) {
  // Every code of up to seven bytes over a few byte values, the high ones
  // among them: each byte at each place must reach the key.
  const char octets[] = {'0', '7', 'A', '\xFF'};
  std::set<std::uint64_t> cles;
  std::size_t codes = 0;
  for (std::size_t longueur = 0; longueur <= 7; ++longueur) {
    std::size_t combinaisons = 1;
    for (std::size_t k = 0; k < longueur; ++k) combinaisons *= std::size(octets);
    for (std::size_t n = 0; n < combinaisons; ++n, ++codes) {
      std::string code;
      for (std::size_t reste = n; code.size() < longueur; reste /= std::size(octets))
        code += octets[reste % std::size(octets)];
      const std::uint64_t cle = IndexCodes::Cle(code);
      ASSERT_NE(cle, 0u) << code;
      cles.insert(cle);
    }
  }
  EXPECT_EQ(cles.size(), codes);
}

TEST(TablesLieux, AMissingFileIsFatalWithItsOwnText) {
  const char* const fichiers[] = {"dico_communes.csv", "dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"};
  for (const char* absent : fichiers) {
    DossierTemporaire dossier;
    EcritTables(dossier, "01001;A;01;L");
    std::filesystem::remove(dossier.Chemin() / absent);
    EXPECT_EQ(TexteFatal([&] { ChargeTables(dossier.DossierUtf8()); }),
              std::string(absent) + " absent, arrêt du programme !");
  }
  // With all four missing, the communes file is the first one looked for.
  DossierTemporaire vide;
  EXPECT_EQ(TexteFatal([&] { ChargeTables(vide.DossierUtf8()); }), "dico_communes.csv absent, arrêt du programme !");
}

}  // namespace
}  // namespace obitrans
