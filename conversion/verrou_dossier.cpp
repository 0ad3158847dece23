#include "verrou_dossier.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace obitrans {

VerrouDossier::VerrouDossier(VerrouDossier&& autre) noexcept { *this = std::move(autre); }

#ifdef _WIN32

namespace {

// A name for the folder that every way of writing its path gives alike: the
// system's final path (links and short names resolved), in capitals, as
// Windows compares file names. Its hash keeps the name within the length
// allowed, whatever the folder's depth.
bool NomVerrou(const std::filesystem::path& dossier, std::wstring& nom) {
  const HANDLE poignee = CreateFileW(dossier.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) return false;
  std::wstring chemin(MAX_PATH, L'\0');
  DWORD longueur;
  while ((longueur = GetFinalPathNameByHandleW(poignee, chemin.data(), static_cast<DWORD>(chemin.size()), 0)) >=
         chemin.size())
    chemin.resize(longueur + 1);
  CloseHandle(poignee);
  if (longueur == 0) return false;
  chemin.resize(longueur);
  // Without user32 (CharUpper): the command line must not load it.
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, chemin.c_str(), static_cast<int>(longueur), chemin.data(),
                static_cast<int>(longueur), nullptr, nullptr, 0);
  std::uint64_t empreinte = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : chemin) empreinte = (empreinte ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t texte[17];
  for (int i = 15; i >= 0; --i, empreinte >>= 4) texte[i] = L"0123456789abcdef"[empreinte & 0xF];
  texte[16] = L'\0';
  nom = L"Local\\obitrans-dossier-" + std::wstring(texte);
  return true;
}

// The Windows codes behind a folder that cannot be opened, as errno.
int Numero(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

}  // namespace

// A semaphore of one, rather than a mutex: a mutex belongs to the thread
// that took it, and a semaphore that its only holder leaves behind, even by
// crashing, disappears with its last handle.
Verrouillage VerrouDossier::Prends(const std::filesystem::path& dossier) {
  Relache();
  std::wstring nom;
  if (!NomVerrou(dossier, nom)) {
    errno = Numero(GetLastError());
    return Verrouillage::Impossible;
  }
  const HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, nom.c_str());
  if (semaphore == nullptr) {
    errno = Numero(GetLastError());
    return Verrouillage::Impossible;
  }
  if (WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) {
    CloseHandle(semaphore);
    return Verrouillage::TenuAilleurs;
  }
  semaphore_ = semaphore;
  return Verrouillage::Pris;
}

void VerrouDossier::Relache() noexcept {
  if (!semaphore_) return;
  ReleaseSemaphore(semaphore_, 1, nullptr);
  CloseHandle(semaphore_);
  semaphore_ = nullptr;
}

VerrouDossier& VerrouDossier::operator=(VerrouDossier&& autre) noexcept {
  if (this != &autre) {
    Relache();
    semaphore_ = std::exchange(autre.semaphore_, nullptr);
  }
  return *this;
}

#else

// The folder itself is locked, as a file is: the lock ends with the last
// descriptor, however the program ends.
Verrouillage VerrouDossier::Prends(const std::filesystem::path& dossier) {
  Relache();
  const int descripteur = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (descripteur < 0) return Verrouillage::Impossible;
  if (flock(descripteur, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(descripteur);
    return Verrouillage::TenuAilleurs;
  }
  descripteur_ = descripteur;  // also where the system cannot lock at all
  return Verrouillage::Pris;
}

void VerrouDossier::Relache() noexcept {
  if (descripteur_ < 0) return;
  close(descripteur_);
  descripteur_ = -1;
}

VerrouDossier& VerrouDossier::operator=(VerrouDossier&& autre) noexcept {
  if (this != &autre) {
    Relache();
    descripteur_ = std::exchange(autre.descripteur_, -1);
  }
  return *this;
}

#endif

}  // namespace obitrans
