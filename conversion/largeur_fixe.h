// The fixed-width form of the deaths file, as INSEE's own download gives it:
// no header line, each line one record whose nine fields stand at fixed
// positions (characters of the UTF-8 file, bytes once converted).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "acte.h"

namespace obitrans {

// Where each field stands, in bytes counted from 0 (characters of the UTF-8
// file): bytes 1-80, 81, 82-89, 90-94, 95-124, 125-154, 155-162, 163-167 and
// 168-176.
struct ZoneChamp {
  std::size_t debut, longueur;
};
inline constexpr std::array<ZoneChamp, 9> kZonesChamps = {{
    {0, 80}, {80, 1}, {81, 8}, {89, 5}, {94, 30}, {124, 30}, {154, 8}, {162, 5}, {167, 9},
}};
// The bytes the fields fill: a line at least this long holds them all.
inline constexpr std::size_t kLongueurChamps = 176;

// A line of at least 162 bytes whose byte 81 is "1" or "2" and whose bytes
// 82-89 and 155-162 (the two dates) are digits.
bool EstLigneLargeurFixe(std::string_view ligne);

// The nine fields of kZonesChamps; bytes past 176 are ignored and a field
// past the line's end is empty. Each field loses its trailing spaces, then within it ";"
// becomes ":" and double quotes go, so that no value adds a separator to an
// import line. The fields are views into `propre`, which is overwritten.
ChampsActe DecoupeLargeurFixe(std::string_view ligne, std::string& propre);

}  // namespace obitrans
