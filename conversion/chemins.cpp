/*
 * Converts file names between UTF-8 strings and the platform's path type, and splits a chosen
 * file's path into folder and name.
 */
#include "chemins.h"

namespace obitrans {

namespace fs = std::filesystem;

fs::path CheminNatif(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string CheminUtf8(const fs::path& chemin) {
  const std::u8string texte = chemin.u8string();
  return std::string(texte.begin(), texte.end());
}

CheminDecoupe DecoupeChemin(std::string_view cheminUtf8) {
  std::error_code ignore;  // without a current folder the path stays as given
  fs::path chemin = CheminNatif(cheminUtf8);
  if (const fs::path absolu = fs::absolute(chemin, ignore); !absolu.empty()) chemin = absolu;
  std::string dossier = CheminUtf8(chemin.parent_path());
  // A name can then be appended to the folder directly; a root such as "/" already ends with the
  // separator and gets no second one.
  if (dossier.empty() || dossier.back() != char(fs::path::preferred_separator))
    dossier += char(fs::path::preferred_separator);
  return {dossier, CheminUtf8(chemin.filename())};
}

}  // namespace obitrans
