#include "acte.h"

#include "largeur_fixe.h"
#include "octets.h"

namespace obitrans {

bool EstEnteteDeces(std::string_view premiereLigne) { return Position(premiereLigne, "nom") != 0; }

std::optional<FormeFichier> FormeDeces(std::string_view premiereLigne) {
  if (EstEnteteDeces(premiereLigne)) return FormeFichier::PointsVirgules;
  if (EstLigneLargeurFixe(premiereLigne)) return FormeFichier::LargeurFixe;
  return std::nullopt;
}

void NettoieLigne(std::string_view ligne, std::string& sortie) {
  // Both passes at once: the first pass only turns ";" into ":", never into a
  // quote, so the byte before a ";" can be read from the original line.
  sortie.resize(ligne.size());
  char* o = sortie.data();
  for (std::size_t k = 0; k < ligne.size(); ++k) {
    const char c = ligne[k];
    if (c == '"') continue;
    *o++ = (c == ';' && k > 0 && ligne[k - 1] != '"') ? ':' : c;
  }
  sortie.resize(static_cast<std::size_t>(o - sortie.data()));
}

ChampsActe DecoupeChamps(std::string_view ligne) {
  ChampsActe champs;
  // A ";" after the first NUL is never found: search only before it.
  const std::string_view cherchable = AvantNul(ligne);
  std::size_t debut = 0;
  for (std::string_view& champ : champs.champ) {
    const std::size_t p = cherchable.find(';', debut);
    if (p == std::string_view::npos) continue;  // empty field, the rest stays
    champ = ligne.substr(debut, p - debut);
    debut = p + 1;
  }
  champs.champ[8] = ligne.substr(debut);
  return champs;
}

ChampsActe ChampsEnregistrement(FormeFichier forme, std::string_view ligne, std::string& propre) {
  if (forme == FormeFichier::LargeurFixe) return DecoupeLargeurFixe(ligne, propre);
  NettoieLigne(ligne, propre);
  return DecoupeChamps(propre);
}

std::string LigneErreurTropLongue(long long numero) {
  std::string ligne = "Ligne trop longue, ligne ";
  ligne.append(kNumero);
  AjouteNombre(ligne, numero);
  return ligne;
}

}  // namespace obitrans
