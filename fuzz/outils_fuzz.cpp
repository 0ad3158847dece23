#include "outils_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace obitrans::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path dossier;

void SupprimeDossier() {
  std::error_code ignore;
  fs::remove_all(dossier, ignore);
}

}  // namespace

const fs::path& DossierFuzz() {
  if (dossier.empty()) {
    // Not /dev/shm, memory-backed as it is: the open step refuses a deaths
    // file under /dev. The page cache keeps a scratch file's few bytes anyway.
    const fs::path racine = fs::temp_directory_path();
    std::string modele = (racine / "obitrans-fuzz-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) Viole("scratch folder cannot be created");
    dossier = modele;
    std::atexit(SupprimeDossier);
  }
  return dossier;
}

void EcritFichier(const fs::path& chemin, std::string_view octets) {
  std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
  flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  flux.close();
  if (!flux) Viole("fuzz file cannot be written");
}

void Viole(const char* regle) {
  std::fprintf(stderr, "\n*** rule broken: %s\n", regle);
  std::abort();
}

}  // namespace obitrans::fuzz
