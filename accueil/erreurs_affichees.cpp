#include "erreurs_affichees.h"

#include "windows1252.h"

namespace obitrans {

namespace {

// Thousands apart with a no-break space, as French writes them: "12 345".
std::string Groupe(std::int64_t nombre) {
  const std::string chiffres = std::to_string(nombre);
  std::string groupe;
  for (std::size_t i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) groupe += "\u00A0";
    groupe += chiffres[i];
  }
  return groupe;
}

}  // namespace

void ErreursAffichees::Vide() {
  texte_.clear();
  texte_.shrink_to_fit();
  gardees_ = 0;
  enPlus_ = 0;
}

void ErreursAffichees::Ajoute(std::string_view ligneWindows1252) {
  std::string ligne;
  if (ligneWindows1252.size() > kMaxOctetsLigne) {
    ligne = Windows1252VersUtf8(ligneWindows1252.substr(0, kMaxOctetsLigne - 1));
    ligne += "…";
  } else {
    ligne = Windows1252VersUtf8(ligneWindows1252);
  }
  if (enPlus_ > 0 || gardees_ == kMaxLignesErreurs || texte_.size() + 1 + ligne.size() > kMaxOctetsErreurs) {
    ++enPlus_;  // nothing more is kept once one line was not, so the list stays in order
    return;
  }
  if (gardees_ > 0) texte_ += '\n';
  texte_ += ligne;
  ++gardees_;
}

std::string ErreursAffichees::Texte() const {
  if (enPlus_ == 0) return texte_;
  return texte_ + "\n… et " + Groupe(enPlus_) + (enPlus_ == 1 ? " ligne de plus" : " lignes de plus");
}

}  // namespace obitrans
