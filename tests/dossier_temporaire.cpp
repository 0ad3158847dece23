/*
 * Gives each test its own folder under the system's temporary directory and deletes it with the
 * object.
 */
#include "dossier_temporaire.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "chemins.h"

namespace obitrans::test {

namespace fs = std::filesystem;

DossierTemporaire::DossierTemporaire() {
  std::random_device alea;
  for (int essai = 0; essai < 100; ++essai) {
    fs::path candidat = fs::temp_directory_path() / ("obitrans-test-" + std::to_string(alea()));
    // create_directory returns false when the name is already taken, so another number is tried;
    // other failures throw.
    if (fs::create_directory(candidat)) {
      chemin_ = candidat;
      return;
    }
  }
  throw std::runtime_error("no scratch folder");
}

DossierTemporaire::~DossierTemporaire() {
  std::error_code ignore;
  // A test may have taken rights away from the folder, which would block the removal. The error
  // codes keep the destructor from throwing.
  fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, ignore);
  fs::remove_all(chemin_, ignore);
}

std::string DossierTemporaire::DossierUtf8() const {
  return CheminUtf8(chemin_) + char(fs::path::preferred_separator);
}

fs::path DossierTemporaire::Ecrit(std::string_view nom, std::string_view octets) const {
  const fs::path chemin = chemin_ / CheminNatif(nom);
  std::ofstream flux(chemin, std::ios::binary);
  flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  // This check also catches a file that could not be opened, since the write then fails too.
  if (!flux) throw std::runtime_error("cannot write " + chemin.string());
  return chemin;
}

std::string LitTout(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

}  // namespace obitrans::test
