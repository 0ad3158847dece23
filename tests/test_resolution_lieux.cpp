// Place resolution: legacy code corrections, communes lookup, birth place text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "resolution_lieux.h"

namespace obitrans {
namespace {

TablesLieux Tables(std::initializer_list<std::string_view> communes, std::initializer_list<std::string_view> corse,
                   std::initializer_list<std::string_view> seine, std::initializer_list<std::string_view> yvelines) {
  TablesLieux tables;
  for (std::string_view ligne : communes) tables.communes.Ajoute(DecoupeCommune(ligne));
  for (std::string_view ligne : corse) tables.corse.Ajoute(DecoupeCorrespondance(ligne));
  for (std::string_view ligne : seine) tables.seine.Ajoute(DecoupeCorrespondance(ligne));
  for (std::string_view ligne : yvelines) tables.yvelines.Ajoute(DecoupeCorrespondance(ligne));
  return tables;
}

TEST(ResolutionLieux, CorrigeCodeChainsCorsicaSeineAndYvelines) {
  const TablesLieux tables = Tables({}, {"20004;2A004", "20999;75001", "20500;7"},
                                    {"75001;78001", "75056;75056", "2A004;wrong", "75002;20004"},
                                    {"78001;78646", "2A004;wrong", "78100;20004"});
  struct Cas {
    std::string_view code, corrige;
  };
  const Cas cas[] = {
      {"20004", "2A004"},   // later tests see "2A004" and do not apply
      {"75001", "78646"},   // a Seine result beginning with "78" goes on to the Yvelines table
      {"20999", "78646"},   // the whole chain
      {"75002", "20004"},   // no going back to Corsica
      {"78100", "20004"},
      {"20500", "7"},
      {"20123", "20123"},   // a code its table lacks stays unchanged
      {"75999", "75999"},
      {"78999", "78999"},
      {"2", "2"},           // shorter than the prefix
      {"75", "75"},
      {"7", "7"},
      {"", ""},
      {"25056", "25056"},
  };
  for (const Cas& c : cas) {
    std::string code(c.code);
    CorrigeCode(tables, code);
    EXPECT_EQ(code, c.corrige) << c.code;
  }
}

TEST(ResolutionLieux, ChercheCommunesFindsBothPlacesOrGivesTheDefaults) {
  const TablesLieux tables = Tables({"25056;Besan\xE7on;25;L25", "01001;L'Abergement;01;L01", ";;;vide"}, {}, {}, {});

  const LieuxActe trouves = ChercheCommunes(tables.communes, "01001", "25056");
  EXPECT_EQ(trouves.nomNaissance, "L'Abergement");
  EXPECT_EQ(trouves.deptNaissance, "01");
  EXPECT_EQ(trouves.nomDeces, "Besan\xE7on");
  EXPECT_EQ(trouves.deptDeces, "25");
  EXPECT_EQ(trouves.libelleDeces, "L25");
  EXPECT_TRUE(trouves.decesTrouve);

  const LieuxActe inconnus = ChercheCommunes(tables.communes, "99999", "2505");  // byte for byte, no prefix
  EXPECT_EQ(inconnus.nomNaissance, "Inconnue");
  EXPECT_EQ(inconnus.deptNaissance, "00");
  EXPECT_EQ(inconnus.nomDeces, "Inconnue");
  EXPECT_EQ(inconnus.deptDeces, "00");
  EXPECT_EQ(inconnus.libelleDeces, "Inconnu");
  EXPECT_FALSE(inconnus.decesTrouve);

  // An empty code is a code like any other.
  const LieuxActe vides = ChercheCommunes(tables.communes, "", "");
  EXPECT_EQ(vides.nomNaissance, "");
  EXPECT_EQ(vides.deptNaissance, "");
  EXPECT_EQ(vides.libelleDeces, "vide");
  EXPECT_TRUE(vides.decesTrouve);
}

// The deaths file's commune and country only for a department after "980"
// and a country given: without one, the table's name and department.
TEST(ResolutionLieux, BirthPlaceTextIsForeignOnlyForDepartmentsAfter980WithACountry) {
  struct Cas {
    std::string_view dept, pays, texte;
  };
  const Cas cas[] = {
      {"980", "Algerie", "Nom (980)"},
      {"98", "Algerie", "Nom (98)"},           // a proper prefix sorts first
      {"971", "Algerie", "Nom (971)"},
      {"2A", "Algerie", "Nom (2A)"},
      {"00", "Algerie", "Nom (00)"},
      {"", "Algerie", "Nom ()"},
      {"9800", "Algerie", "Alger (Algerie)"},
      {"981", "Algerie", "Alger (Algerie)"},
      {"99", "Algerie", "Alger (Algerie)"},
      {"99", "", "Nom (99)"},
      {"988", "", "Nom (988)"},
      {"\xE9", "Algerie", "Alger (Algerie)"},  // bytes from 0x80 sort after every digit
  };
  std::string texte;
  for (const Cas& c : cas) {
    LieuNaissance("Nom", c.dept, "Alger", c.pays, texte);
    EXPECT_EQ(texte, c.texte) << c.dept;
  }
  LieuNaissance("Inconnue", "00", "Alger", "Algerie", texte);
  EXPECT_EQ(texte, "Inconnue (00)");
}

}  // namespace
}  // namespace obitrans
