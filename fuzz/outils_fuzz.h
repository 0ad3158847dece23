// What the fuzz targets share: a scratch folder for the whole process, files
// written from the fuzz input, and a check that stops on a broken rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace obitrans::fuzz {

// Created on first use, removed when the process ends.
const std::filesystem::path& DossierFuzz();

void EcritFichier(const std::filesystem::path& chemin, std::string_view octets);

// Prints `regle` and aborts, which libFuzzer reports as a crash with the input.
[[noreturn]] void Viole(const char* regle);

inline void Exige(bool tenu, const char* regle) {
  if (!tenu) Viole(regle);
}

inline std::string_view Octets(const std::uint8_t* donnees, std::size_t taille) {
  return {reinterpret_cast<const char*>(donnees), taille};
}

}  // namespace obitrans::fuzz
