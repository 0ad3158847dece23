// Byte-string helpers and the Windows-1252 <-> UTF-8 edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "largeurs.h"
#include "octets.h"
#include "windows1252.h"

namespace obitrans {
namespace {

using namespace std::string_view_literals;

TEST(Octets, PositionCountsFromOneAndStopsAtTheFirstNul) {
  struct Cas {
    std::string_view texte, motif;
    std::size_t position;
  };
  const Cas cas[] = {
      {"abc;def;", ";", 4},         // leftmost
      {";abc", ";", 1},             // first position is 1
      {"abc", ";", 0},              // absent
      {"", ";", 0},
      {"ab\0;c"sv, ";", 0},         // after a NUL: not searched
      {"a;\0;"sv, ";", 2},
      {"prenom", "nom", 4},         // inside a word
      {"NOM", "nom", 0},            // case-sensitive
      {"\0nom"sv, "nom", 0},
      {"no\0m"sv, "nom", 0},        // the motif may not straddle the NUL
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.texte) + " / " + std::string(c.motif));
    EXPECT_EQ(Position(c.texte, c.motif), c.position);
    if (c.motif.size() == 1) {
      EXPECT_EQ(Position(c.texte, c.motif[0]), c.position);
    }
  }
}

TEST(Octets, CaseMappingCoversTheWindows1252Letters) {
  // Upper-case bytes and their lower-case twins; every other byte stays.
  std::map<int, int> minuscules;
  for (int octet = 'A'; octet <= 'Z'; ++octet) minuscules[octet] = octet + 0x20;
  for (int octet = 0xC0; octet <= 0xDE; ++octet)
    if (octet != 0xD7) minuscules[octet] = octet + 0x20;  // × is no letter
  minuscules[0x8A] = 0x9A;  // Š
  minuscules[0x8C] = 0x9C;  // Œ
  minuscules[0x8E] = 0x9E;  // Ž
  minuscules[0x9F] = 0xFF;  // Ÿ
  std::map<int, int> majuscules;
  for (const auto& [majuscule, minuscule] : minuscules) majuscules[minuscule] = majuscule;
  ASSERT_EQ(majuscules.size(), minuscules.size());

  for (int octet = 0; octet < 256; ++octet) {
    SCOPED_TRACE(octet);
    const char c = static_cast<char>(octet);
    EXPECT_EQ(Minuscule(c), static_cast<char>(minuscules.contains(octet) ? minuscules[octet] : octet));
    EXPECT_EQ(Majuscule(c), static_cast<char>(majuscules.contains(octet) ? majuscules[octet] : octet));
  }
}

TEST(Octets, ComparisonIsOrdinalOnUnsignedBytes) {
  // Every byte from 0x80 up sorts after every ASCII byte; a proper prefix first.
  EXPECT_LT(CompareOctets("z", "\x80"), 0);
  EXPECT_LT(CompareOctets("\x7F", "\xFF"), 0);
  EXPECT_LT(CompareOctets("Z", "a"), 0);
  EXPECT_LT(CompareOctets("98", "980"), 0);
  EXPECT_LT(CompareOctets("", "\x01"), 0);
  EXPECT_GT(CompareOctets("9800", "980"), 0);
  EXPECT_GT(CompareOctets("\xE9", "e"), 0);
  EXPECT_EQ(CompareOctets("2A004", "2A004"), 0);
  EXPECT_GT(CompareOctets("00001", "00000"), 0);
}

TEST(Octets, CountsStopAtTheFirstStopByteWhereverItFalls) {
  // Lines of 7 bytes, long enough for several stretches of 4,080 bytes; the
  // stop byte at either end of a vector's step, in the first, a middle and
  // the last stretch, in a tail, or none; with each width of vector.
  std::string texte;
  for (int k = 0; k < 1'500; ++k) texte += "abc\ndef";
  test::PourChaqueLargeur([&] {
    for (const std::size_t arret : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{31}, std::size_t{32},
                                    std::size_t{63}, std::size_t{64}, std::size_t{4'079}, std::size_t{4'080},
                                    std::size_t{6'001}, texte.size() - 3, texte.size()}) {
      std::string essai = texte;
      if (arret < essai.size()) essai[arret] = '\x1A';
      const Comptage comptage = CompteOctetAvant(essai, '\n', '\x1A');
      EXPECT_EQ(comptage.fin, arret);
      EXPECT_EQ(comptage.nombre, static_cast<std::size_t>(std::count(essai.begin(), essai.begin() + arret, '\n')))
          << arret;
      EXPECT_EQ(CompteOctet(essai, '\n'), static_cast<std::size_t>(std::count(essai.begin(), essai.end(), '\n')));
    }
  });
}

TEST(Octets, AjouteNombreAppendsDecimalDigits) {
  std::string texte = "n";
  AjouteNombre(texte, 0);
  AjouteNombre(texte, 650000);
  AjouteNombre(texte, -7);
  EXPECT_EQ(texte, "n0650000-7");
}

TEST(Windows1252, EveryByteRoundTripsThroughUtf8) {
  for (int octet = 0; octet < 256; ++octet) {
    const std::string un(1, static_cast<char>(octet));
    EXPECT_EQ(Utf8VersWindows1252(Windows1252VersUtf8(un)), un) << octet;
  }
}

TEST(Windows1252, BytesBecomeTheirCharacters) {
  struct Cas {
    std::string_view octets, utf8;
  };
  const Cas cas[] = {
      {"abc", "abc"},
      {"\xA7", "§"},
      {"\xB0", "°"},
      {"d\xE9" "c\xE8s", "décès"},
      {"\x80", "€"},
      {"\x8C\x9C", "Œœ"},
      {"\x92", "’"},
      {"\x9F", "Ÿ"},
      {"\xA0", "\u00A0"},
      // The five unassigned bytes become the Latin-1 control of the same value.
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
      {"a\0b"sv, "a\0b"sv},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Windows1252VersUtf8(c.octets), c.utf8);
    EXPECT_EQ(Utf8VersWindows1252(c.utf8), c.octets);
  }
}

TEST(Windows1252, CharactersOutsideAndInvalidUtf8BecomeQuestionMarks) {
  struct Cas {
    std::string_view utf8, octets;
  };
  const Cas cas[] = {
      {"Ω", "?"},                          // two bytes, not in the code page
      {"東京", "??"},                       // three bytes each
      {"a😀b", "a?b"},                      // four bytes, one character
      {"\u0080", "?"},                     // a C1 control whose byte means "€"
      {"\xE9t\xE9", "?t?"},                // Latin-1 bytes, not UTF-8
      {"\x80", "?"},                       // a lone continuation byte
      {"abc\xC3", "abc?"},                 // cut short at the end
      {"\xC3(", "?("},                     // a lead byte without continuation
      {"\xC0\xAF", "??"},                  // overlong form of "/"
      {"\xED\xA0\x80", "???"},             // a surrogate
      {"\xF4\x90\x80\x80", "????"},        // beyond U+10FFFF
      {"\xFF\xFE", "??"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Utf8VersWindows1252(c.utf8), c.octets) << c.utf8;
}

// Still one byte a character, by the first rule that applies: the
// character's own byte; a character of Windows-1252 with marks added, its
// byte; a letter with a stroke, its plain letter; else "?". Lines and file
// names alike.
TEST(Windows1252, CharactersItLacksBecomeTheirPlainForm) {
  struct Cas {
    const char* description;
    std::string_view utf8, octets;
  };
  const Cas cas[] = {
      {"its own, though it decomposes", "ÉéŠš", "\xC9\xE9\x8A\x9A"},
      {"one mark", "ŐőŞşȚțǍǎĆć", "OoSsTtAaCc"},
      {"two marks, a letter of it after the first step", "Ǖǖǘ", "Uuu"},
      {"two marks, three bytes", "Ṓṓệ", "Ooe"},
      {"a letter of it beyond ASCII", "ǼǽǾǿ", "\xC6\xE6\xD8\xF8"},
      {"a letter with a stroke", "łŁđĐıħĦŧŦŀĿ", "lLdDihHtTlL"},
      {"a word", "STANISŁAW", "STANISLAW"},
      {"the Angstrom sign: Å, itself A and a ring", "\u212B", "A"},
      {"a lone combining mark", "\u0301", "?"},
      {"a base it lacks", "Ωǯά", "???"},
      // Each is another character alone, with no mark: ";" for the first.
      {"a decomposition without a mark", "\u037E\u212A", "??"},
      {"four bytes, a compatibility decomposition", "\U0001D400", "?"},
      // Letters only: ≠ is "=" with a stroke.
      {"a symbol with a mark", "\u2260\u226F\u0385", "???"},
  };
  std::string ligne;
  for (const Cas& c : cas) {
    EXPECT_EQ(Utf8VersWindows1252(c.utf8), c.octets) << c.description;
    ligne.assign(c.utf8);
    LigneEnWindows1252(ligne);
    EXPECT_EQ(ligne, c.octets) << c.description;
  }
}

// The door of input lines: a line is converted only when all of it is UTF-8.
TEST(Windows1252, ALineIsConvertedOnlyWhenAllOfItIsUtf8) {
  struct Cas {
    const char* description;
    std::string_view ligne, attendu;
  };
  const Cas cas[] = {
      {"ASCII", "DUPONT*JEAN/;1", "DUPONT*JEAN/;1"},
      {"ASCII with NUL and controls", "a\0\x1B\x7F"sv, "a\0\x1B\x7F"sv},
      {"UTF-8 accents", "MÉIER-MOIÉ*MARIE THÉRÈSE/", "M\xC9IER-MOI\xC9*MARIE TH\xC9R\xC8SE/"},
      {"accents past the first eight bytes", "ABCDEFGHIJ Œuvre ÿ €", "ABCDEFGHIJ \x8Cuvre \xFF \x80"},
      {"characters outside the code page", "Ω東京😀.", "????."},
      {"a combining accent is not joined", "E\u0301", "E?"},
      {"a byte order mark inside a line", "a\uFEFFb", "a?b"},
      {"the five unassigned bytes", "\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
      {"another C1 control", "\u0080", "?"},
      {"Windows-1252", "H\xC9L\xC8NE", "H\xC9L\xC8NE"},
      {"an invalid sequence beside a valid one", "É\xC9", "É\xC9"},
      {"overlong", "é\xC0\xAF", "é\xC0\xAF"},
      {"overlong, three bytes", "é\xE0\x80\xAF", "é\xE0\x80\xAF"},
      {"a surrogate", "é\xED\xA0\x80", "é\xED\xA0\x80"},
      {"beyond U+10FFFF", "é\xF4\x90\x80\x80", "é\xF4\x90\x80\x80"},
      {"cut at the end", "é\xE2\x82", "é\xE2\x82"},
      {"cut before an ASCII byte", "\xC3;é", "\xC3;é"},
      {"a lone continuation byte", "é\x80", "é\x80"},
      {"", "", ""},
  };
  std::string ligne;
  for (const Cas& c : cas) {
    ligne.assign(c.ligne);
    LigneEnWindows1252(ligne);
    EXPECT_EQ(ligne, c.attendu) << c.description;
  }
}

}  // namespace
}  // namespace obitrans
