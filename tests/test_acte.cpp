// The header test, the cleaning of a record line and its split into fields.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "acte.h"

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
