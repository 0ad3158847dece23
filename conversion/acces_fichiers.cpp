#include "acces_fichiers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace obitrans {

namespace fs = std::filesystem;

#ifdef _WIN32

std::FILE* OuvreFichierLecture(const fs::path& chemin) {
  std::FILE* fichier = _wfopen(chemin.c_str(), L"rb");
  if (fichier == nullptr) return nullptr;
  struct _stat64 etat;
  if (_fstat64(_fileno(fichier), &etat) != 0 || (etat.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(fichier);
    errno = EINVAL;
    return nullptr;
  }
  return fichier;
}

namespace {

// Locks, without waiting, the byte a run holds in its deaths file and in its
// output: one far past any end of file, which nothing ever reads, so that the
// lock keeps other runs off without stopping anyone from reading. False only
// when another handle holds it: where nothing can be locked, a run goes on,
// as on Linux.
bool VerrouillePoignee(HANDLE poignee) {
  OVERLAPPED position{};
  position.Offset = 0xFFFFFFFE;
  position.OffsetHigh = 0x7FFFFFFF;
  return LockFileEx(poignee, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position) != 0 ||
         GetLastError() != ERROR_LOCK_VIOLATION;
}

// Whether the file that keeps `chemin` from being replaced is a run's
// output, which holds the lock, rather than a file another program shows (a
// spreadsheet, say). A run lets others read its output.
bool EcritParUneConversion(const fs::path& chemin) {
  constexpr DWORD kToutPartage = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE poignee =
      CreateFileW(chemin.c_str(), GENERIC_READ, kToutPartage, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) return false;
  const bool libre = VerrouillePoignee(poignee);
  CloseHandle(poignee);  // which ends the lock it took
  return !libre;
}

}  // namespace

// An output file is opened without write or delete sharing: while a run
// holds it, another cannot replace it, write to it or remove it.
Creation CreeFichierNeuf(const fs::path& chemin, std::FILE*& fichier) {
  fichier = nullptr;
  // Removing the name first: a link or another name of a file loses only
  // this name, and the new file is created in its place.
  if (!DeleteFileW(chemin.c_str())) {
    const DWORD erreur = GetLastError();
    if (erreur == ERROR_SHARING_VIOLATION || erreur == ERROR_LOCK_VIOLATION)
      return EcritParUneConversion(chemin) ? Creation::EnCoursAilleurs : Creation::OuvertAilleurs;
    if (erreur != ERROR_FILE_NOT_FOUND) return Creation::Impossible;
  }
  const HANDLE poignee = CreateFileW(chemin.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) return Creation::Impossible;
  const int descripteur = _open_osfhandle(reinterpret_cast<intptr_t>(poignee), _O_WRONLY | _O_BINARY);
  if (descripteur < 0) {
    CloseHandle(poignee);
    return Creation::Impossible;
  }
  VerrouillePoignee(poignee);  // the mark of a run's output
  fichier = _fdopen(descripteur, "wb");
  if (fichier == nullptr) {
    _close(descripteur);
    return Creation::Impossible;
  }
  return Creation::Creee;
}

Verrouillage Verrouille(std::FILE* fichier) {
  return VerrouillePoignee(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fichier)))) ? Verrouillage::Pris
                                                                                     : Verrouillage::TenuAilleurs;
}

bool PositionFichier(std::FILE* fichier, std::uint64_t& position) {
  const __int64 p = _ftelli64(fichier);
  if (p < 0) return false;
  position = static_cast<std::uint64_t>(p);
  return true;
}

bool PlaceFichier(std::FILE* fichier, std::uint64_t position) {
  return _fseeki64(fichier, static_cast<__int64>(position), SEEK_SET) == 0;
}

std::size_t EcritFichier(std::FILE* fichier, const char* octets, std::size_t taille) {
  const int descripteur = _fileno(fichier);
  std::size_t ecrits = 0;
  while (ecrits < taille) {
    const auto morceau = static_cast<unsigned>(std::min<std::size_t>(taille - ecrits, 1u << 30));
    const int fait = _write(descripteur, octets + ecrits, morceau);
    if (fait <= 0) break;
    ecrits += static_cast<std::size_t>(fait);
  }
  return ecrits;
}

bool CoupeFichier(std::FILE* fichier, std::uintmax_t taille) {
  return _chsize_s(_fileno(fichier), static_cast<__int64>(taille)) == 0;
}

// The folder's access list against an impersonation copy of this process's
// rights, as Windows itself would judge a request to add a file. A file
// system without security (a FAT USB key) lets anyone write, unless the
// volume is read-only.
bool DossierInscriptible(const fs::path& dossier) {
  const DWORD attributs = GetFileAttributesW(dossier.c_str());
  if (attributs == INVALID_FILE_ATTRIBUTES || (attributs & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  constexpr SECURITY_INFORMATION kQuoi = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                         DACL_SECURITY_INFORMATION;
  DWORD taille = 0;
  GetFileSecurityW(dossier.c_str(), kQuoi, nullptr, 0, &taille);
  if (taille == 0) {
    DWORD drapeaux = 0;
    const fs::path racine = dossier.root_path();
    return GetVolumeInformationW(racine.c_str(), nullptr, 0, nullptr, nullptr, &drapeaux, nullptr, 0) &&
           (drapeaux & FILE_READ_ONLY_VOLUME) == 0;
  }
  std::vector<char> securite(taille);
  if (!GetFileSecurityW(dossier.c_str(), kQuoi, securite.data(), taille, &taille)) return false;
  HANDLE processus = nullptr, jeton = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &processus)) return false;
  bool permis = false;
  if (DuplicateToken(processus, SecurityImpersonation, &jeton)) {
    GENERIC_MAPPING correspondance{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    DWORD demande = FILE_ADD_FILE;
    MapGenericMask(&demande, &correspondance);
    PRIVILEGE_SET privileges{};
    DWORD taillePrivileges = sizeof privileges, accorde = 0;
    BOOL resultat = FALSE;
    permis = AccessCheck(securite.data(), jeton, demande, &correspondance, &privileges, &taillePrivileges, &accorde,
                         &resultat) &&
             resultat;
    CloseHandle(jeton);
  }
  CloseHandle(processus);
  return permis;
}

#else

std::FILE* OuvreFichierLecture(const fs::path& chemin) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int descripteur = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descripteur < 0) return nullptr;
  struct stat etat;
  if (fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    close(descripteur);
    errno = EINVAL;
    return nullptr;
  }
  fcntl(descripteur, F_SETFL, fcntl(descripteur, F_GETFL) & ~O_NONBLOCK);
  std::FILE* fichier = fdopen(descripteur, "rb");
  if (fichier == nullptr) close(descripteur);
  return fichier;
}

namespace {

// True when a run holds the regular file that `chemin` names (not a link).
bool TenuAilleurs(const fs::path& chemin) {
  struct stat etat;
  if (lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) return false;
  const int descripteur = open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descripteur < 0) return false;  // unreadable: no run of ours can hold it either
  const bool tenu = flock(descripteur, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descripteur);
  return tenu;
}

// A name beside `chemin` that no file has yet, taken at once.
int CreeTemporaire(const fs::path& chemin, fs::path& temporaire) {
  static std::atomic<unsigned> compteur{0};
  for (int essai = 0; essai < 100; ++essai) {
    temporaire = chemin;
    temporaire.replace_filename(".obitrans-" + std::to_string(getpid()) + "-" + std::to_string(compteur++) + ".tmp");
    const int descripteur =
        open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (descripteur >= 0 || errno != EEXIST) return descripteur;
  }
  return -1;
}

}  // namespace

// The new file is made under a temporary name, locked, then renamed over the
// output name: the rename replaces the name itself, so a link, a FIFO or a
// second name of another file is replaced and that file keeps its contents.
Creation CreeFichierNeuf(const fs::path& chemin, std::FILE*& fichier) {
  fichier = nullptr;
  if (TenuAilleurs(chemin)) return Creation::EnCoursAilleurs;
  fs::path temporaire;
  const int descripteur = CreeTemporaire(chemin, temporaire);
  if (descripteur < 0) return Creation::Impossible;
  flock(descripteur, LOCK_EX | LOCK_NB);  // a new file: nobody else holds it
  if (std::rename(temporaire.c_str(), chemin.c_str()) != 0) {
    const int cause = errno;
    unlink(temporaire.c_str());
    close(descripteur);
    errno = cause;
    return Creation::Impossible;
  }
  fichier = fdopen(descripteur, "wb");
  if (fichier == nullptr) {
    close(descripteur);  // the new file stays, empty, as after any failed run
    return Creation::Impossible;
  }
  return Creation::Creee;
}

// Only a holder stops the run: where the system cannot lock a file at all (a
// network folder that locks only files open for writing), it goes on unlocked.
Verrouillage Verrouille(std::FILE* fichier) {
  return flock(fileno(fichier), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK ? Verrouillage::Pris
                                                                              : Verrouillage::TenuAilleurs;
}

bool PositionFichier(std::FILE* fichier, std::uint64_t& position) {
  const off_t p = ftello(fichier);
  if (p < 0) return false;
  position = static_cast<std::uint64_t>(p);
  return true;
}

bool PlaceFichier(std::FILE* fichier, std::uint64_t position) {
  return fseeko(fichier, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::size_t EcritFichier(std::FILE* fichier, const char* octets, std::size_t taille) {
  const int descripteur = fileno(fichier);
  std::size_t ecrits = 0;
  while (ecrits < taille) {
    const ssize_t fait = write(descripteur, octets + ecrits, taille - ecrits);
    if (fait < 0 && errno == EINTR) continue;
    if (fait <= 0) break;
    ecrits += static_cast<std::size_t>(fait);
  }
  return ecrits;
}

bool CoupeFichier(std::FILE* fichier, std::uintmax_t taille) {
  return ftruncate(fileno(fichier), static_cast<off_t>(taille)) == 0;
}

bool DossierInscriptible(const fs::path& dossier) {
  struct stat etat;
  return stat(dossier.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) && access(dossier.c_str(), W_OK | X_OK) == 0;
}

#endif

bool MemeFichier(const fs::path& a, const fs::path& b) {
  std::error_code ignore;
  return fs::equivalent(a, b, ignore);
}

}  // namespace obitrans
