// The import line, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "conversion_acte.h"
#include "ligne_import.h"

namespace obitrans {
namespace {

// Every field is set by hand, so only the layout of LigneImport is under test, with no conversion
// before it.
TEST(LigneImport, TheExampleRecordGivesItsLineByteForByte) {
  ActeConverti acte;
  acte.numero = 3;
  acte.nom = "DUPONT";
  acte.prenoms = "Jean Pierre";
  acte.sexe = "M";
  acte.dateNaissance = "01/01/1930";
  acte.lieuNaissance = "Besan\xE7on (25)";
  acte.dateDeces = "05/01/2019";
  acte.codeDeces = "25056";
  acte.communeDeces = "Besan\xE7on";
  acte.deptDeces = "25";
  acte.libelleDeces = "L25";
  acte.texteActe = "Acte n\xB0 12";
  // The string starts out filled because LigneImport must replace what it holds: text left in
  // front would break the comparison.
  std::string ligne = "left over";
  LigneImport(acte, "deces-2019.csv", ligne);
  EXPECT_EQ(ligne,
            "NIMEGUEV3_BASE;\xA7" "25056;Besan\xE7on;25;L25;D;05/01/2019;;deces-2019.csv;Acte n\xB0 12;DUPONT;"
            "Jean Pierre;Besan\xE7on (25);01/01/1930;M; ;;;;;;;;;;;;;;;;;;;;;;3;");
  // The last field ends with a separator too, so the count equals the number of fields.
  EXPECT_EQ(std::count(ligne.begin(), ligne.end(), ';'), 38);
}

TEST(LigneImport, AnUnknownDeathPlaceFillsFields2To5WithTheDefaults) {
  TablesLieux tables;
  // Only 25056 is known: the birth place takes the table's spelling, "Besançon (25)", while the
  // death code 99999 finds nothing, gives the defaults and survives only in the act text, "Acte n°
  // 12 (99999)".
  tables.communes.Ajoute(DecoupeCommune("25056;Besan\xE7on;25;L25"));
  ActeConverti acte;
  ListeErreurs erreurs;
  const std::array<std::string_view, 9> champs = {"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "",
                                                  "20190105", "99999", "12"};
  ConvertitActe(ChampsActe{champs}, 650000, tables, acte, erreurs);
  std::string ligne;
  LigneImport(acte, "a;b.csv", ligne);  // a ";" in the name is an extra separator, not escaped
  EXPECT_EQ(ligne,
            "NIMEGUEV3_BASE;\xA7" "00000;Inconnue;00;Inconnu;D;05/01/2019;;a;b.csv;Acte n\xB0 12 (99999);DUPONT;"
            "Jean;Besan\xE7on (25);01/01/1930;M; ;;;;;;;;;;;;;;;;;;;;;;650000;");
}

}  // namespace
}  // namespace obitrans
