/*
 * Builds test input and expected output as bytes in memory, and only the reference tables go to
 * disk here. Records come either quoted or in fixed width, and both forms share the same CR LF
 * line ending; expected import lines are written in UTF-8 and converted last.
 */
#include "fixtures_deces.h"

#include <algorithm>

#include "windows1252.h"

namespace obitrans::test {

std::string Enregistrement(const std::array<std::string_view, 9>& champs) {
  std::string ligne;
  for (std::string_view champ : champs) {
    // An empty field still adds its two quotes, so the line is empty only before the first field.
    if (!ligne.empty()) ligne += ';';
    ligne.append("\"").append(champ).append("\"");
  }
  return ligne;
}

std::string FichierDeces(const std::vector<std::string>& enregistrements) {
  return std::string(kEnteteDeces) + "\r\n" + Lignes(enregistrements);
}

std::string EnregistrementLargeurFixe(const std::array<std::string_view, 9>& champs) {
  constexpr std::array<std::size_t, 9> kLargeurs = {80, 1, 8, 5, 30, 30, 8, 5, 9};
  std::string ligne;
  for (std::size_t k = 0; k < champs.size(); ++k) {
    ligne.append(champs[k]);
    // The minimum keeps the unsigned subtraction from wrapping. "BESANCON" in 30 bytes gets 22
    // spaces; a field that is too long gets none and pushes the next ones along.
    ligne.append(kLargeurs[k] - std::min(kLargeurs[k], champs[k].size()), ' ');
  }
  return ligne;
}

std::string Lignes(const std::vector<std::string>& lignes) {
  std::string fichier;
  for (const std::string& ligne : lignes) fichier.append(ligne).append("\r\n");
  return fichier;
}

void EcritTables(const DossierTemporaire& dossier, std::string_view communes, std::string_view corse,
                 std::string_view seine, std::string_view yvelines) {
  dossier.Ecrit("dico_communes.csv", communes);
  dossier.Ecrit("dico_corse.csv", corse);
  dossier.Ecrit("dico_seine.csv", seine);
  dossier.Ecrit("dico_yvelines.csv", yvelines);
}

std::string LigneAttendue(std::string_view champs2a15, int numero) {
  return Cp1252("NIMEGUEV3_BASE;§" + std::string(champs2a15) + "; ;;;;;;;;;;;;;;;;;;;;;;" + std::to_string(numero) +
                ";\r\n");
}

std::string Cp1252(std::string_view utf8) { return Utf8VersWindows1252(utf8); }

}  // namespace obitrans::test
