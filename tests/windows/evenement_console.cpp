// evenement_console.exe: starts obitrans-cli.exe on this console converting
// FICHIER; once its output file in the same folder holds bytes, sends Ctrl+C
// to the console's programs as the console does for the keys, itself
// ignoring it, and prints the program's exit status. Its standard error goes
// to JOURNAL, its standard output nowhere.
//   evenement_console OBITRANS-CLI.EXE FICHIER JOURNAL
// Status 1 when the program cannot be started, 2 when no output file
// grows, 3 when the program does not end.
#include <windows.h>

#include <cstdio>
#include <string>

#include "taille_sortie.h"

namespace {

HANDLE Cree(const wchar_t* chemin, DWORD acces, DWORD creation) {
  SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(chemin, acces, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable, creation, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 64;
  const std::wstring fichier = argv[2];
  std::wstring ligne = L"\"" + std::wstring(argv[1]) + L"\" \"" + fichier + L"\"";
  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  demarrage.dwFlags = STARTF_USESTDHANDLES;
  demarrage.hStdInput = Cree(L"NUL", GENERIC_READ, OPEN_EXISTING);
  demarrage.hStdOutput = Cree(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  demarrage.hStdError = Cree(argv[3], GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION processus{};
  if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &demarrage, &processus))
    return 1;
  if (!obitrans::test::AttendsLePremierEcrit(fichier.substr(0, fichier.find_last_of(L'\\')))) return 2;
  SetConsoleCtrlHandler(nullptr, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  if (WaitForSingleObject(processus.hProcess, 30000) != WAIT_OBJECT_0) return 3;
  DWORD statut = 0;
  GetExitCodeProcess(processus.hProcess, &statut);
  std::printf("%lu\n", statut);
  return 0;
}
