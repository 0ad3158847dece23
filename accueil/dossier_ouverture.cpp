#include "dossier_ouverture.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "chemins.h"

namespace obitrans {

std::string DossierOuvertureInitial(std::string_view dossierProgramme, std::string_view dossierDocuments) {
  return std::string(DossierEcrivable(dossierProgramme) ? dossierProgramme : dossierDocuments);
}

bool DossierEcrivable(std::string_view dossier) {
  namespace fs = std::filesystem;
  std::error_code erreur;
  if (dossier.empty() || !fs::is_directory(CheminNatif(dossier), erreur)) return false;
  const fs::path essai = CheminNatif(dossier) / (".obitrans-essai-" + std::to_string(std::random_device{}()));
  const bool cree = std::ofstream(essai).is_open();
  if (cree) fs::remove(essai, erreur);
  return cree;
}

}  // namespace obitrans
