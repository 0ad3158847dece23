#include "acte.h"

#include "octets.h"

namespace obitrans {

bool EstEnteteDeces(std::string_view premiereLigne) { return Position(premiereLigne, "nom") != 0; }

void NettoieLigne(std::string_view ligne, std::string& sortie) {
  sortie.clear();
  // Both passes at once: the first pass only turns ";" into ":", never into a
  // quote, so the byte before a ";" can be read from the original line.
  for (std::size_t k = 0; k < ligne.size(); ++k) {
    const char c = ligne[k];
    if (c == '"') continue;
    sortie += (c == ';' && k > 0 && ligne[k - 1] != '"') ? ':' : c;
  }
}

ChampsActe DecoupeChamps(std::string_view ligne) {
  ChampsActe champs;
  std::string_view reste = ligne;
  for (std::string_view& champ : champs.champ) {
    const std::size_t p = Position(reste, ';');
    champ = p == 0 ? std::string_view() : reste.substr(0, p - 1);
    if (p != 0) reste.remove_prefix(p);
  }
  champs.champ[8] = reste;
  return champs;
}

}  // namespace obitrans
