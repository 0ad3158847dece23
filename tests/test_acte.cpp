// The recognition of the file's form, the cleaning of a record line and its
// split into fields, in both forms.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "acte.h"
#include "fixtures_deces.h"
#include "largeur_fixe.h"

namespace obitrans {
namespace {

using namespace std::string_view_literals;

TEST(Acte, HeaderIsRecognisedByLowerCaseNom) {
  EXPECT_TRUE(EstEnteteDeces("\"nomprenom\";\"sexe\";\"datenaiss\""));
  EXPECT_TRUE(EstEnteteDeces("prenoms"));  // inside a longer word
  EXPECT_TRUE(EstEnteteDeces("nom"));
  EXPECT_FALSE(EstEnteteDeces("\"NOMPRENOM\";\"SEXE\""));
  EXPECT_FALSE(EstEnteteDeces("Nom"));
  EXPECT_FALSE(EstEnteteDeces(""));
  EXPECT_FALSE(EstEnteteDeces("\"\0nomprenom\""sv));  // nothing after a NUL is searched
}

TEST(Acte, TheFirstLineTellsTheForm) {
  using enum FormeFichier;
  const std::string fixe = test::EnregistrementLargeurFixe(
      {"DUPONT*JEAN/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"});
  const auto Change = [&fixe](std::size_t position, char octet) {
    std::string ligne = fixe;
    ligne[position - 1] = octet;
    return ligne;
  };
  struct Cas {
    std::string ligne;
    std::optional<FormeFichier> forme;
  };
  const Cas cas[] = {
      {std::string(test::kEnteteDeces), PointsVirgules},
      {fixe, LargeurFixe},
      {fixe.substr(0, 162), LargeurFixe},           // the dates end at byte 162
      {fixe.substr(0, 161), std::nullopt},
      {Change(81, '2'), LargeurFixe},
      {Change(81, '0'), std::nullopt},              // the sex is "1" or "2"
      {Change(81, ' '), std::nullopt},
      {Change(82, ' '), std::nullopt},              // the birth date: bytes 82 to 89
      {Change(89, 'x'), std::nullopt},
      {Change(90, 'x'), LargeurFixe},
      {Change(154, 'x'), LargeurFixe},
      {Change(155, ' '), std::nullopt},             // the death date: bytes 155 to 162
      {Change(162, '/'), std::nullopt},
      {Change(163, 'x'), LargeurFixe},
      {"nom" + fixe.substr(3), PointsVirgules},     // "nom" first, as for any file
      {"NOM", std::nullopt},
      {"", std::nullopt},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormeDeces(c.ligne), c.forme) << "[" << c.ligne << "]";
}

TEST(Acte, FixedWidthFieldsAreCutByPositionAndCleaned) {
  using Champs = std::array<std::string_view, 9>;
  const std::string complete = test::EnregistrementLargeurFixe(
      {"DUPONT*JEAN PIERRE/", "1", "19300101", "2A004", "AJACCIO", "", "20190105", "25056", "000000012"});
  struct Cas {
    const char* description;
    std::string ligne;
    Champs champs;
  };
  const Cas cas[] = {
      {"a whole line", complete,
       {"DUPONT*JEAN PIERRE/", "1", "19300101", "2A004", "AJACCIO", "", "20190105", "25056", "000000012"}},
      {"bytes past 176 ignored", complete + "XYZ",
       {"DUPONT*JEAN PIERRE/", "1", "19300101", "2A004", "AJACCIO", "", "20190105", "25056", "000000012"}},
      {"cut in the birth commune", complete.substr(0, 100),
       {"DUPONT*JEAN PIERRE/", "1", "19300101", "2A004", "AJACCI", "", "", "", ""}},
      {"cut in the act number, trailing spaces gone", complete.substr(0, 170) + "  ",
       {"DUPONT*JEAN PIERRE/", "1", "19300101", "2A004", "AJACCIO", "", "20190105", "25056", "000"}},
      {"an empty line", "", {"", "", "", "", "", "", "", "", ""}},
      {"only trailing spaces go, then ; and quotes",
       test::EnregistrementLargeurFixe({" A;B*\"C\"/", "2", "1930", "\t", "X \"", "Y\" ", "", "\"", ";"}),
       {" A:B*C/", "2", "1930", "\t", "X ", "Y", "", "", ":"}},
  };
  std::string propre = "left over from an earlier line";
  for (const Cas& c : cas) {
    const ChampsActe champs = DecoupeLargeurFixe(c.ligne, propre);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(champs[k], c.champs[k - 1]) << c.description << ", field " << k;
  }
}

TEST(Acte, NettoieLigneTurnsUnquotedSeparatorsIntoColonsAndDropsQuotes) {
  struct Cas {
    std::string_view brute, propre;
  };
  const Cas cas[] = {
      {"\"DUPONT*JEAN/\";\"1\"", "DUPONT*JEAN/;1"},
      {"\"A;B\";\"C\"", "A:B;C"},             // a ";" inside a field
      {"A;B;C", "A:B:C"},                     // no quotes at all
      {"\"A\";;\"B\"", "A;:B"},               // an empty field written without quotes
      {"\"A\"\"B\";\"C\"", "AB;C"},           // quotes inside a field go too
      {";", ";"},                             // position 1 is never examined
      {";;", ";:"},
      {"\";\"", ";"},
      {"", ""},
      {"\"\"", ""},
      {"\"a\0;\";\"b\""sv, "a\0:;b"sv},       // a NUL is a byte like any other here
  };
  std::string propre = "left over from an earlier line";
  for (const Cas& c : cas) {
    NettoieLigne(c.brute, propre);
    EXPECT_EQ(propre, c.propre) << c.brute;
  }
}

TEST(Acte, DecoupeChampsTakesEightPiecesAndTheRestAsField9) {
  using Champs = std::array<std::string_view, 9>;
  struct Cas {
    std::string_view ligne;
    Champs champs;
  };
  const Cas cas[] = {
      {"N*P/;1;19300101;25056;BESANCON;;20190105;25056;12",
       {"N*P/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "12"}},
      {"a;b", {"a", "", "", "", "", "", "", "", "b"}},
      {"A:B:C", {"", "", "", "", "", "", "", "", "A:B:C"}},   // no separator: all in field 9
      {";", {"", "", "", "", "", "", "", "", ""}},
      {"", {"", "", "", "", "", "", "", "", ""}},
      {"1;2;3;4;5;6;7;8;9;10;11", {"1", "2", "3", "4", "5", "6", "7", "8", "10;11"}},  // 9th piece lost
      {"1;2;3;4;5;6;7;8;", {"1", "2", "3", "4", "5", "6", "7", "8", ""}},
      {"a\0;b;c"sv, {"", "", "", "", "", "", "", "", "a\0;b;c"sv}},  // separators after a NUL are not seen
      {"a;b\0;c"sv, {"a", "", "", "", "", "", "", "", "b\0;c"sv}},
  };
  for (const Cas& c : cas) {
    const ChampsActe champs = DecoupeChamps(c.ligne);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(champs[k], c.champs[k - 1]) << c.ligne << " field " << k;
  }
}

}  // namespace
}  // namespace obitrans
