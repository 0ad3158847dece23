#include "messages_systeme.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <cstdlib>
#include <windows.h>
#endif

namespace obitrans {

std::string TexteErreurSysteme(int numero) {
  switch (numero) {
    case ENOSPC:
      return "Disque plein";
    case EFBIG:
      return "Fichier trop gros";
    case EACCES:
    case EPERM:
      return "Accès refusé";
    case ENOENT:
      return "Fichier ou dossier introuvable";
    case EROFS:
      return "Disque en lecture seule";
    case EMFILE:
    case ENFILE:
      return "Trop de fichiers ouverts";
    case 0:
    case EIO:
      return "Erreur d'entrée-sortie";
    case ENOMEM:
      return "Mémoire insuffisante";
    default:
      return std::strerror(numero);
  }
}

#ifdef _WIN32

namespace {

// The errno of the system codes that the C runtime maps to a catch-all:
// EINVAL for those it does not know, EACCES for the whole range of disk
// faults, EBADF for a write refused. `numero` for any other.
int NumeroWindows(unsigned long code, int numero) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_DEV_NOT_EXIST:
      return EIO;
    default:
      return numero;
  }
}

}  // namespace

std::string CauseDerniereErreur() {
  const int numero = errno;
  const bool fourreTout = numero == EINVAL || numero == EACCES || numero == EBADF;
  return TexteErreurSysteme(fourreTout ? NumeroWindows(_doserrno, numero) : numero);
}

#else

std::string CauseDerniereErreur() { return TexteErreurSysteme(errno); }

#endif

}  // namespace obitrans
