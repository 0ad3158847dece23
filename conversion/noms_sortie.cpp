/*
 * Builds output names by plain byte cutting and joining. Monthly parts form a chain: the "-m01"
 * name comes first, then each path is made from the one before, so parts must be taken in order.
 */
#include "noms_sortie.h"

namespace obitrans {

std::string_view ExtensionDe(std::string_view nom) {
  const std::size_t point = nom.rfind('.');
  return point == std::string_view::npos ? std::string_view() : nom.substr(point);
}

std::string NomPremierMois(std::string_view nom) {
  const std::string_view extension = ExtensionDe(nom);
  // Without a dot the extension is empty and the suffix goes last: "deces" gives "deces-m01".
  std::string resultat(nom.substr(0, nom.size() - extension.size()));
  return resultat.append("-m01").append(extension);
}

std::string DepartementNormalise(std::string_view tape) {
  const std::size_t debut = tape.find_first_not_of(' ');
  // Nothing but spaces counts as empty; substr would throw on npos.
  if (debut == std::string_view::npos) return {};
  std::string code(tape.substr(debut, tape.find_last_not_of(' ') + 1 - debut));
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

std::string CheminSortieInitial(std::string_view dossier, std::string_view departement,
                                std::string_view nomFichier) {
  std::string chemin(dossier);
  // No separator is added: `dossier` must bring its own.
  chemin.append(kPrefixeSortie);
  if (!departement.empty()) chemin.append("_d").append(departement);
  return chemin.append("-").append(nomFichier);
}

std::string CheminPartie(std::string_view cheminPrecedent, std::string_view extension, int partie) {
  // One digit replaces the last one before part 10; from 10 on, two do.
  const std::size_t retire = extension.size() + (partie < 10 ? 1 : 2);
  // For part 10, "-m09.csv" loses 6 bytes, leaving "-m" for "10".
  std::string chemin(cheminPrecedent.substr(0, cheminPrecedent.size() - retire));
  return chemin.append(std::to_string(partie)).append(extension);
}

std::string_view LabelPartie(std::string_view chemin, std::string_view extension) {
  // The view points into `chemin`, which must outlive it.
  return chemin.substr(chemin.size() - extension.size() - 3, 3);
}

}  // namespace obitrans
