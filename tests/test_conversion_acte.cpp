// One record converted: the order of its error lines and the death place
// that the communes table lacks.
#include <gtest/gtest.h>

#include "conversion_acte.h"
#include "fixtures_deces.h"

namespace obitrans {
namespace {

using test::Cp1252;

// The tables hold only the communes given, each line as code;name;department;label. The others
// stay empty, so no code is corrected unless a test adds a correspondence itself.
TablesLieux Communes(std::initializer_list<std::string_view> lignes) {
  TablesLieux tables;
  for (std::string_view ligne : lignes) tables.communes.Ajoute(DecoupeCommune(ligne));
  return tables;
}

// The nine fields in record order: surname*first names/, sex, birth date, birth code, birth
// commune, birth country, death date, death code and act number. The views lead into string
// literals, so they outlive the call.
ChampsActe Champs(const std::array<std::string_view, 9>& champs) { return ChampsActe{champs}; }

TEST(ConversionActe, AWellFormedRecordAddsNoErrorLine) {
  const TablesLieux tables = Communes({"25056;Besan\xE7on;25;L25", "99352;Alger;99;Algerie"});
  ActeConverti acte;
  ListeErreurs erreurs;
  ConvertitActe(Champs({"DUPONT*JEAN-PIERRE/", "1", "19300101", "99352", "ALGER", "ALGERIE", "20190105", "25056", "12"}),
                3, tables, acte, erreurs);
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(acte.numero, 3);
  EXPECT_EQ(acte.nom, "DUPONT");
  EXPECT_EQ(acte.prenoms, "Jean Pierre");
  EXPECT_EQ(acte.sexe, "M");
  EXPECT_EQ(acte.dateNaissance, "01/01/1930");
  // The parentheses hold the country here, where a birth in Besançon gets its department: "(25)".
  EXPECT_EQ(acte.lieuNaissance, "Alger (Algerie)");
  EXPECT_EQ(acte.dateDeces, "05/01/2019");
  EXPECT_EQ(acte.codeDeces, "25056");
  EXPECT_EQ(acte.communeDeces, "Besan\xE7on");
  EXPECT_EQ(acte.deptNaissance, "99");
  EXPECT_EQ(acte.deptDeces, "25");
  EXPECT_EQ(acte.libelleDeces, "L25");
  // Converted texts are in Windows-1252, so an expected text with "°" or "é" has to go through
  // Cp1252 before it is compared.
  EXPECT_EQ(acte.texteActe, Cp1252("Acte n° 12"));
}

TEST(ConversionActe, ARecordCanAddThreeErrorLinesInTheirOrder) {
  const TablesLieux tables = Communes({"25056;Besan\xE7on;25;L25"});
  ActeConverti acte;
  // The list starts with a line in it to show that the conversion appends and does not clear what
  // earlier records left.
  ListeErreurs erreurs = {"an earlier line"};
  ConvertitActe(Champs({"DUPONT*JEAN-PIERRE MARIE/", "2", "1930", "25056", "", "", "2019", "99999", "12"}), 7,
                tables, acte, erreurs);
  const ListeErreurs attendues = {
      "an earlier line",
      Cp1252("Erreur date naissance ligne n° 7 : 1930 de DUPONT Jean Pierre Marie"),
      Cp1252("Erreur date décès ligne n° 7 : 2019 de DUPONT Jean Pierre Marie"),
      Cp1252("Code commune de décès, ligne n° 7 : 99999 de DUPONT Jean Pierre Marie"),
  };
  EXPECT_EQ(erreurs, attendues);
  // The record is still converted, with the raw dates and the unknown place.
  EXPECT_EQ(acte.dateNaissance, "1930");
  EXPECT_EQ(acte.dateDeces, "2019");
  // Code 99999 is not in the table: the place fields take fixed "unknown" values, and the code
  // survives only in parentheses after the act number.
  EXPECT_EQ(acte.codeDeces, "00000");
  EXPECT_EQ(acte.communeDeces, "Inconnue");
  EXPECT_EQ(acte.deptDeces, "00");
  EXPECT_EQ(acte.libelleDeces, "Inconnu");
  EXPECT_EQ(acte.texteActe, Cp1252("Acte n° 12 (99999)"));
  EXPECT_EQ(acte.lieuNaissance, "Besan\xE7on (25)");
  EXPECT_EQ(acte.sexe, "F");
}

TEST(ConversionActe, AnEmptyDeathCodeIsLookedUpAs00000) {
  ActeConverti acte;
  ListeErreurs erreurs;
  const ChampsActe champs = Champs({"MARTIN*ANNE/", "2", "19300101", "", "", "", "20190105", "", "5"});

  ConvertitActe(champs, 2, Communes({"25056;Besan\xE7on;25;L25"}), acte, erreurs);
  // One line only: the birth code is empty too, but an unknown birth place is not reported.
  EXPECT_EQ(erreurs, ListeErreurs{Cp1252("Code commune de décès, ligne n° 2 : 00000 de MARTIN Anne")});
  EXPECT_EQ(acte.texteActe, Cp1252("Acte n° 5 (00000)"));
  EXPECT_EQ(acte.lieuNaissance, "Inconnue (00)");

  // A table that knows "00000" finds it; an empty line there matches the empty birth code.
  erreurs.clear();
  const TablesLieux nullePart = Communes({"00000;Nulle part;00;N", ""});  // the record's views lead into it
  ConvertitActe(champs, 2, nullePart, acte, erreurs);
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(acte.codeDeces, "00000");
  EXPECT_EQ(acte.communeDeces, "Nulle part");
  EXPECT_EQ(acte.texteActe, Cp1252("Acte n° 5"));
  // The empty birth code is looked up as it is and finds the empty line, whose name and department
  // are empty. Looked up as 00000, it would give "Nulle part (00)".
  EXPECT_EQ(acte.lieuNaissance, " ()");
}

TEST(ConversionActe, TheDeathCodeIsCorrectedBeforeItIsLookedUpAndReported) {
  TablesLieux tables = Communes({"2A004;Ajaccio;2A;L2A"});
  tables.corse.Ajoute(DecoupeCorrespondance("20004;2A004"));
  // This correspondence leads to a code the communes table lacks, so the second record shows which
  // code is reported: 2A005, the corrected one, not the 20005 it was given.
  tables.corse.Ajoute(DecoupeCorrespondance("20005;2A005"));
  ActeConverti acte;
  ListeErreurs erreurs;
  ConvertitActe(Champs({"A*B/", "1", "19300101", "20004", "", "", "20190105", "20004", "1"}), 1, tables, acte,
                erreurs);
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(acte.codeDeces, "2A004");
  EXPECT_EQ(acte.lieuNaissance, "Ajaccio (2A)");

  // The first record left the list empty, so the single line expected below comes from this call.
  ConvertitActe(Champs({"A*B/", "1", "19300101", "20005", "", "", "20190105", "20005", "1"}), 1, tables, acte,
                erreurs);
  EXPECT_EQ(erreurs, ListeErreurs{Cp1252("Code commune de décès, ligne n° 1 : 2A005 de A B")});
  EXPECT_EQ(acte.texteActe, Cp1252("Acte n° 1 (2A005)"));
}

}  // namespace
}  // namespace obitrans
