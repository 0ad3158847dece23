#include "collisions.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "chemins.h"
#include "noms_sortie.h"

namespace obitrans {

namespace fs = std::filesystem;

namespace {

// A file's folder the same way whatever the spelling (links, "..").
std::string DossierReel(const std::string& dossier) {
  std::error_code ignore;
  const fs::path reel = fs::weakly_canonical(CheminNatif(dossier), ignore);
  return reel.empty() ? dossier : CheminUtf8(reel / "");
}

// Every output a deaths file may write: its single file, and with the monthly
// choice its parts (each part holds at least a fifteenth of the records, so
// 99 is far beyond what a run makes).
std::vector<std::string> SortiesPossibles(const std::string& fichier, std::string_view departement, bool mensuel) {
  const CheminDecoupe chemin = DecoupeChemin(fichier);
  const std::string dossier = DossierReel(chemin.dossier);
  std::vector<std::string> sorties{CheminSortieInitial(dossier, departement, chemin.nom)};
  if (mensuel) {
    const std::string_view extension = ExtensionDe(chemin.nom);
    std::string partie = CheminSortieInitial(dossier, departement, NomPremierMois(chemin.nom));
    sorties.push_back(partie);
    for (int numero = 2; numero <= 99; ++numero) sorties.push_back(partie = CheminPartie(partie, extension, numero));
  }
  return sorties;
}

std::string CheminReel(const std::string& fichier) {
  const CheminDecoupe chemin = DecoupeChemin(fichier);
  return DossierReel(chemin.dossier) + chemin.nom;
}

}  // namespace

std::optional<std::string> CollisionSorties(const std::vector<std::string>& fichiers, std::string_view departement,
                                            bool mensuel) {
  std::map<std::string, std::size_t> auteurs;  // output path -> the file that writes it
  for (std::size_t k = 0; k < fichiers.size(); ++k) {
    for (const std::string& sortie : SortiesPossibles(fichiers[k], departement, mensuel)) {
      const auto [place, nouvelle] = auteurs.emplace(sortie, k);
      if (!nouvelle && place->second != k)
        return "« " + fichiers[place->second] + " » et « " + fichiers[k] + " » écriraient le même fichier « " +
               CheminUtf8(CheminNatif(sortie).filename()) + " » : convertissez-les séparément.";
    }
  }
  for (const std::string& fichier : fichiers)
    if (const auto place = auteurs.find(CheminReel(fichier)); place != auteurs.end())
      return "« " + fichiers[place->second] + " » écrirait à la place de « " + fichier +
             " », qui fait partie des fichiers à convertir.";
  return std::nullopt;
}

}  // namespace obitrans
