// Byte-string helpers and the Windows-1252 <-> UTF-8 edges.
#include <gtest/gtest.h>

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

TEST(Octets, CaseMappingTouchesAsciiLettersOnly) {
  std::string texte = "ÉPINAL Épinal épinal AZaz09-'@[`{\xC9\xE9\xFF";
  MinusculesAscii(texte);
  EXPECT_EQ(texte, "Épinal Épinal épinal azaz09-'@[`{\xC9\xE9\xFF");
  for (int octet = 0; octet < 256; ++octet) {
    const char c = static_cast<char>(octet);
    const bool majuscule = octet >= 'A' && octet <= 'Z', minuscule = octet >= 'a' && octet <= 'z';
    EXPECT_EQ(MinusculeAscii(c), majuscule ? static_cast<char>(octet + 32) : c) << octet;
    EXPECT_EQ(MajusculeAscii(c), minuscule ? static_cast<char>(octet - 32) : c) << octet;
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

}  // namespace
}  // namespace obitrans
