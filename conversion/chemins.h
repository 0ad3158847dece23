// File names are UTF-8 strings in the core; the platform's path type appears
// only when a file is opened, so a name with accents round-trips everywhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace obitrans {

std::filesystem::path CheminNatif(std::string_view utf8);
std::string CheminUtf8(const std::filesystem::path& chemin);

// The folder of a chosen file, made absolute and ending with the path
// separator, and the file's own name.
struct CheminDecoupe {
  std::string dossier;
  std::string nom;
};
CheminDecoupe DecoupeChemin(std::string_view cheminUtf8);

}  // namespace obitrans
