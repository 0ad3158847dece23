// Person fields: names, sex, dates, birth commune and country, error lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures_deces.h"
#include "largeurs.h"
#include "personne.h"

namespace obitrans {
namespace {

using namespace std::string_view_literals;
using test::Cp1252;

// The one-pass name writer takes 16 or 64 bytes at a time, by the width of
// vector in force.
constexpr std::initializer_list<Largeur> kLargeursNoms = {Largeur::Sse2, Largeur::Avx512};

TEST(Personne, InitialesMajusculesSplitsWordsAndCapitalisesTheirFirstByte) {
  struct Cas {
    std::string_view texte, attendu;
  };
  const Cas cas[] = {
      {"jean pierre", "Jean Pierre"},
      {"  jean   pierre  ", "Jean Pierre"},         // runs of spaces shrink, ends vanish
      {"jean\r\npierre\n", "Jean Pierre"},           // line ends split words too
      {"l'abergement de varey", "L'abergement de varey"},  // a quote never closed: one word to the end
      {"saint-pierre d'albigny", "Saint-pierre D'albigny"},
      {"a 'b c' d", "A 'b c' D"},                    // a closed quote keeps its spaces
      {"a \"b ' c\" d", "A \"b ' c\" D"},            // the other quote is an ordinary byte inside
      {"x\"y z\" w", "X\"y z\" W"},                  // a quote opens in mid-word
      {"\xE9pinal \xC9PINAL \x9Cuvre \xFF \xDF", "\xC9pinal \xC9PINAL \x8Cuvre \x9F \xDF"},  // Windows-1252 capitals; ß has none
      {"jean\0pierre"sv, "Jean"},                    // the text ends at its first NUL
      {"", ""},
      {"   ", ""},
  };
  std::string sortie = "left over";
  for (const Cas& c : cas) {
    InitialesMajuscules(c.texte, sortie);
    EXPECT_EQ(sortie, c.attendu) << c.texte;
  }
}

TEST(Personne, NameFieldGivesSurnameAndCapitalisedGivenNames) {
  struct Cas {
    std::string_view champ, nom, prenoms;
  };
  const Cas cas[] = {
      {"DUPONT*JEAN-PIERRE MARIE/", "DUPONT", "Jean Pierre Marie"},
      {"DUPONT*JEANNE D'ARC MARIE/", "DUPONT", "Jeanne D'arc marie"},
      {"DUPONT*JEAN", "DUPONT", "Jea"},            // no closing character: a letter is lost
      {"DUPONT*", "DUPONT", ""},
      {"MARTIN", "", "Marti"},                     // no "*": all given names
      {"", "", ""},
      {"*", "", ""},
      {"DE LA TOUR*ANNE  MARIE/", "DE LA TOUR", "Anne Marie"},
      {"LE-GALL*\xC9MILE/", "LE-GALL", "\xC9mile"},  // hyphens stay in the surname
      {"H\xC9L\xC8NE*REN\xC9" "E \xC9LODIE-\xC8VE/", "H\xC9L\xC8NE", "Ren\xE9" "e \xC9lodie \xC8ve"},
      {"\x8A\x8CR\x8E*\x9F\x8A\x8C\x8E STRA\xDF\xC6/", "\x8A\x8CR\x8E", "\x9F\x9A\x9C\x9E Stra\xDF\xE6"},
      {"A*B*C/", "A", "B*c"},
      {"DUPONT*JEAN\rPAUL/", "DUPONT", "Jean Paul"},
      {"DUPONT*JE\0AN PAUL/"sv, "DUPONT", "Je"},  // searches stop at a NUL
      {"DU\0PONT*JEAN/"sv, "", "Du"},
  };
  std::string nom, prenoms;
  for (const Cas& c : cas) {
    ConvertitNomPrenoms(c.champ, nom, prenoms);
    EXPECT_EQ(nom, c.nom) << c.champ;
    EXPECT_EQ(prenoms, c.prenoms) << c.champ;
    // Written straight into a line, the same bytes.
    test::PourChaqueLargeur(
        [&] {
          std::string ligne(c.champ.size() + 1 + kMargeNoms, '#');
          ligne.resize(static_cast<std::size_t>(EcritNomPrenoms(c.champ, ligne.data()) - ligne.data()));
          EXPECT_EQ(ligne, std::string(c.nom) + ";" + std::string(c.prenoms)) << c.champ;
        },
        kLargeursNoms);
  }
}

// The writers take sixteen bytes at a time where they can. Every byte at
// every place of texts of every length up to two blocks of sixteen and
// across three (next to a space, a hyphen, an accented capital) gives the
// bytes of the word scan, written within the room the writers are given.
TEST(Personne, WritersGiveTheWordScanBytesForEveryByteAnywhere) {
  const std::string base = "JEAN-PIERRE \xC9LODIE MARIE \x8A\xDEO ANNE-\xC7" "A L\xC9ON";
  std::string nom, prenoms, lieu;
  std::vector<std::size_t> tailles = {31, 32, 33, 40};
  for (std::size_t taille = 1; taille <= 17; ++taille) tailles.push_back(taille);
  for (const std::size_t taille : tailles) {
    for (std::size_t position = 0; position < taille; ++position) {
      for (int octet = 0; octet < 256; ++octet) {
        std::string texte = base.substr(0, taille);
        texte[position] = static_cast<char>(octet);
        const std::string champ = "NOM*" + texte + "/";
        ConvertitNomPrenoms(champ, nom, prenoms);
        std::vector<char> ecrit(champ.size() + 1 + kMargeNoms);
        test::PourChaqueLargeur(
            [&] {
              char* const fin = EcritNomPrenoms(champ, ecrit.data());
              ASSERT_EQ(std::string(ecrit.data(), fin), nom + ";" + prenoms) << octet << " at " << position;
            },
            kLargeursNoms);

        ConvertitNomLieu(texte, lieu);
        ecrit.assign(texte.size() + kMargeNoms, '#');
        char* const fin = EcritNomLieu(texte, ecrit.data());
        ASSERT_EQ(std::string(ecrit.data(), fin), lieu) << octet << " at " << position;
      }
    }
  }
}

// The same with the "*" at every place of the blocks of sixteen: the
// surname grows a byte at a time before given names of every awkward shape.
TEST(Personne, NameWriterGivesTheWordScanBytesWhereverTheStarFalls) {
  const std::string_view prenoms[] = {
      "JEAN-PIERRE MARIE/", "JEAN/", "/", "", " JEAN/", "-JEAN/", "JEAN  MARIE/", "JEAN-/", "JEAN /",
      "D'ARC/", "JE\"AN/", "A*B/", "J\0EAN/"sv, "JEAN\0"sv, "*", "\xC9LODIE-\xC8VE \x8A\xDEO ANNE-\xC7" "A L\xC9ON/",
      "JEANNE MARIE-TH\xC9R\xC8" "SE/",
  };
  std::string nom, prenomsExacts;
  for (std::size_t longueur = 0; longueur <= 33; ++longueur) {
    std::string nomFamille(longueur, 'D');
    if (longueur > 2) nomFamille[longueur / 2] = '\xC9';
    for (const std::string_view p : prenoms) {
      for (const bool etoile : {true, false}) {
        const std::string champ = nomFamille + (etoile ? "*" : "") + std::string(p);
        ConvertitNomPrenoms(champ, nom, prenomsExacts);
        std::vector<char> ecrit(champ.size() + 1 + kMargeNoms);
        test::PourChaqueLargeur(
            [&] {
              char* const fin = EcritNomPrenoms(champ, ecrit.data());
              ASSERT_EQ(std::string(ecrit.data(), fin), nom + ";" + prenomsExacts) << champ;
            },
            kLargeursNoms);
      }
    }
  }
}

TEST(Personne, SexIsMOnlyForExactly1) {
  EXPECT_EQ(LettreSexe("1"), "M");
  for (std::string_view champ : {"2", "", "M", "11", " 1"}) EXPECT_EQ(LettreSexe(champ), "F") << champ;
}

TEST(Personne, DatesOfEightBytesOrMoreAreRewritten) {
  struct Cas {
    std::string_view brut, texte;
    bool valide;
  };
  const Cas cas[] = {
      {"19300101", "01/01/1930", true},
      {"193001011", "01/01/1930", true},   // bytes after the eighth ignored
      {"19300000", "00/00/1930", true},    // digits not checked
      {"abcdefgh", "gh/ef/abcd", true},
      {"1930", "1930", false},
      {"1930010", "1930010", false},
      {"", "", false},
  };
  std::string texte;
  for (const Cas& c : cas) {
    EXPECT_EQ(ConvertitDate(c.brut, texte), c.valide) << c.brut;
    EXPECT_EQ(texte, c.texte) << c.brut;
  }
}

TEST(Personne, PlaceNamesAreLowerCasedThenCapitalised) {
  struct Cas {
    std::string_view champ, attendu;
  };
  const Cas cas[] = {
      {"\xC9PINAL", "\xC9pinal"},
      {"\xE9PINAL", "\xC9pinal"},            // the accented first letter is a capital too
      {"\x8CUVRE \xC0 L'\xCELE", "\x8Cuvre \xC0 L'\xEEle"},
      {"\xFFVOIR \xD7 \xF7", "\x9Fvoir \xD7 \xF7"},  // × and ÷ are no letters
      {"LE PUY-EN-VELAY", "Le Puy-en-velay"},  // hyphens are kept here
      {"ALGERIE", "Algerie"},
      {"", ""},
      {"SAINT\0DENIS"sv, "Saint"},
  };
  std::string sortie;
  for (const Cas& c : cas) {
    ConvertitNomLieu(c.champ, sortie);
    EXPECT_EQ(sortie, c.attendu) << c.champ;
    std::string ecrit(c.champ.size() + kMargeNoms, '#');
    ecrit.resize(static_cast<std::size_t>(EcritNomLieu(c.champ, ecrit.data()) - ecrit.data()));
    EXPECT_EQ(ecrit, c.attendu) << c.champ;
  }
}

TEST(Personne, ActTextAndDateErrorLinesAreExactBytes) {
  std::string texte;
  TexteActe("12", texte);
  EXPECT_EQ(texte, "Acte n\xB0 12");
  TexteActe("", texte);
  EXPECT_EQ(texte, "Acte n\xB0 ");

  EXPECT_EQ(LigneErreurDate(DateActe::Naissance, 7, "1930", "DUPONT", "Jean Pierre Marie"),
            "Erreur date naissance ligne n\xB0 7 : 1930 de DUPONT Jean Pierre Marie");
  EXPECT_EQ(LigneErreurDate(DateActe::Deces, 7, "", "DUPONT", "Jean Pierre Marie"),
            Cp1252("Erreur date décès ligne n° 7 :  de DUPONT Jean Pierre Marie"));
  EXPECT_EQ(LigneErreurDate(DateActe::Deces, 650000, "2019", "", ""),
            Cp1252("Erreur date décès ligne n° 650000 : 2019 de  "));
}

}  // namespace
}  // namespace obitrans
