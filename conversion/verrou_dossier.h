// The lock that stands for an output folder while a run writes there: one
// conversion at a time into a given folder, from either program, so that a
// run never replaces the part files another run is writing or has written.
#pragma once

#include <filesystem>

#include "acces_fichiers.h"

namespace obitrans {

class VerrouDossier {
 public:
  VerrouDossier() = default;
  ~VerrouDossier() { Relache(); }
  VerrouDossier(VerrouDossier&& autre) noexcept;
  VerrouDossier& operator=(VerrouDossier&& autre) noexcept;
  VerrouDossier(const VerrouDossier&) = delete;
  VerrouDossier& operator=(const VerrouDossier&) = delete;

  // Takes the lock of `dossier` without waiting (a lock held is given back
  // first). Impossible, errno set, when the folder cannot be opened for it.
  Verrouillage Prends(const std::filesystem::path& dossier);
  void Relache() noexcept;

 private:
#ifdef _WIN32
  void* semaphore_ = nullptr;  // named after the folder's full path
#else
  int descripteur_ = -1;  // the folder itself, locked with flock
#endif
};

}  // namespace obitrans
