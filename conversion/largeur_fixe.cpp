#include "largeur_fixe.h"

#include <algorithm>
#include <array>

namespace obitrans {

namespace {

struct Zone {
  std::size_t debut, longueur;  // debut counted from 0
};

constexpr std::array<Zone, 9> kZones = {{
    {0, 80}, {80, 1}, {81, 8}, {89, 5}, {94, 30}, {124, 30}, {154, 8}, {162, 5}, {167, 9},
}};
constexpr std::size_t kLongueurUtile = 176;
constexpr std::size_t kLongueurReconnue = 162;

bool Chiffres(std::string_view texte) {
  return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool EstLigneLargeurFixe(std::string_view ligne) {
  return ligne.size() >= kLongueurReconnue && (ligne[80] == '1' || ligne[80] == '2') &&
         Chiffres(ligne.substr(81, 8)) && Chiffres(ligne.substr(154, 8));
}

ChampsActe DecoupeLargeurFixe(std::string_view ligne, std::string& propre) {
  propre.resize(kLongueurUtile);  // a cleaned field never outgrows its zone; no reallocation below
  char* o = propre.data();
  ChampsActe champs;
  for (std::size_t k = 0; k < kZones.size(); ++k) {
    std::string_view brut = ligne.substr(std::min(kZones[k].debut, ligne.size()), kZones[k].longueur);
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
