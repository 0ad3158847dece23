// The causes of system errors in French, and on Windows the system's own
// codes that the C runtime leaves without an errno of their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "messages_systeme.h"

#ifdef _WIN32
#include <cstdlib>
#include <windows.h>
#endif

namespace obitrans {
namespace {

TEST(MessagesSysteme, EachCauseOfTheTableInFrenchAnyOtherInTheSystemsWords) {
  const std::pair<int, const char*> cas[] = {
      {ENOSPC, "Disque plein"},
      {EFBIG, "Fichier trop gros"},
      {EACCES, "Accès refusé"},
      {EPERM, "Accès refusé"},
      {ENOENT, "Fichier ou dossier introuvable"},
      {EROFS, "Disque en lecture seule"},
      {EMFILE, "Trop de fichiers ouverts"},
      {ENFILE, "Trop de fichiers ouverts"},
      {EIO, "Erreur d'entrée-sortie"},
      {0, "Erreur d'entrée-sortie"},
      {ENOMEM, "Mémoire insuffisante"},
      {EXDEV, std::strerror(EXDEV)},
  };
  for (const auto& [numero, texte] : cas) {
    EXPECT_EQ(TexteErreurSysteme(numero), texte) << numero;
    errno = numero;
    EXPECT_EQ(CauseDerniereErreur(), texte) << numero;
  }
}

#ifdef _WIN32
// What msvcrt leaves in errno and _doserrno after a failed write.
TEST(MessagesSysteme, WindowsCodesBehindTheCRuntimesCatchAlls) {
  struct Cas {
    int numero;
    unsigned long code;
    const char* texte;
  };
  const Cas cas[] = {
      {EINVAL, ERROR_FILE_TOO_LARGE, "Fichier trop gros"},  // a FAT32 disk past 4 GB
      {EINVAL, ERROR_HANDLE_DISK_FULL, "Disque plein"},
      {ENOSPC, ERROR_DISK_FULL, "Disque plein"},
      {EACCES, ERROR_WRITE_PROTECT, "Disque en lecture seule"},
      {EACCES, ERROR_WRITE_FAULT, "Erreur d'entrée-sortie"},
      {EACCES, ERROR_ACCESS_DENIED, "Accès refusé"},
      {EBADF, ERROR_ACCESS_DENIED, "Accès refusé"},
      {EINVAL, ERROR_INVALID_PARAMETER, std::strerror(EINVAL)},
  };
  for (const Cas& c : cas) {
    errno = c.numero;
    _doserrno = c.code;
    EXPECT_EQ(CauseDerniereErreur(), c.texte) << c.code;
  }
}
#endif

}  // namespace
}  // namespace obitrans
