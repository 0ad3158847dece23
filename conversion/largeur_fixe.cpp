/*
 * Recognises a fixed-width record by its length, sex and two dates, then cuts it into nine cleaned
 * fields that share one caller-owned buffer.
 */
#include "largeur_fixe.h"

#include <algorithm>
#include <array>

namespace obitrans {

namespace {

std::string_view Dans(ZoneChamp zone, std::string_view ligne) {
  // Clamping the start yields an empty view for a zone past the line's end, where substr would
  // throw.
  return ligne.substr(std::min(zone.debut, ligne.size()), zone.longueur);
}

constexpr ZoneChamp kSexe = kZonesChamps[1], kDateNaissance = kZonesChamps[2], kDateDeces = kZonesChamps[6];

bool Chiffres(std::string_view texte) {
  return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool EstLigneLargeurFixe(std::string_view ligne) {
  const std::string_view sexe = Dans(kSexe, ligne);
  // The length, 154 + 8 = 162, must be tested as well: Chiffres accepts an empty or shortened
  // field.
  return ligne.size() >= kDateDeces.debut + kDateDeces.longueur && (sexe == "1" || sexe == "2") &&
         Chiffres(Dans(kDateNaissance, ligne)) && Chiffres(Dans(kDateDeces, ligne));
}

ChampsActe DecoupeLargeurFixe(std::string_view ligne, std::string& propre) {
  propre.resize(kLongueurChamps);  // the most a cleaned line needs: no reallocation below, the views stay good
  char* o = propre.data();
  ChampsActe champs;
  for (std::size_t k = 0; k < kZonesChamps.size(); ++k) {
    std::string_view brut = Dans(kZonesChamps[k], ligne);
    brut = brut.substr(0, brut.find_last_not_of(' ') + 1);  // npos + 1 is 0: all spaces
    char* const debut = o;
    for (const char c : brut) {
      // Cleaning can only shorten a field: A;"B" becomes A:B, three bytes from five.
      if (c == '"') continue;
      *o++ = c == ';' ? ':' : c;
    }
    champs.champ[k] = std::string_view(debut, static_cast<std::size_t>(o - debut));
  }
  return champs;
}

}  // namespace obitrans
