#include "largeur_fixe.h"

#include <algorithm>
#include <array>

namespace obitrans {

namespace {

struct Zone {
  std::size_t debut, longueur;  // debut counted from 0
  std::string_view Dans(std::string_view ligne) const {
    return ligne.substr(std::min(debut, ligne.size()), longueur);
  }
};

constexpr Zone kSexe = {80, 1}, kDateNaissance = {81, 8}, kDateDeces = {154, 8};
constexpr std::array<Zone, 9> kZones = {{
    {0, 80}, kSexe, kDateNaissance, {89, 5}, {94, 30}, {124, 30}, kDateDeces, {162, 5}, {167, 9},
}};
// The bytes the fields can fill, so the most a cleaned line needs.
constexpr std::size_t kLongueurChamps = 176;

bool Chiffres(std::string_view texte) {
  return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool EstLigneLargeurFixe(std::string_view ligne) {
  const std::string_view sexe = kSexe.Dans(ligne);
  return ligne.size() >= kDateDeces.debut + kDateDeces.longueur && (sexe == "1" || sexe == "2") &&
         Chiffres(kDateNaissance.Dans(ligne)) && Chiffres(kDateDeces.Dans(ligne));
}

ChampsActe DecoupeLargeurFixe(std::string_view ligne, std::string& propre) {
  propre.resize(kLongueurChamps);  // no reallocation below: the views stay good
  char* o = propre.data();
  ChampsActe champs;
  for (std::size_t k = 0; k < kZones.size(); ++k) {
    std::string_view brut = kZones[k].Dans(ligne);
    brut = brut.substr(0, brut.find_last_not_of(' ') + 1);  // npos + 1 is 0: all spaces
    char* const debut = o;
    for (const char c : brut) {
      if (c == '"') continue;
      *o++ = c == ';' ? ':' : c;
    }
    champs.champ[k] = std::string_view(debut, static_cast<std::size_t>(o - debut));
  }
  return champs;
}

}  // namespace obitrans
