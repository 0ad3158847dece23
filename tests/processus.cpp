/*
 * Starts a program with its streams redirected, waits for it and returns its exit status. Windows
 * gets one command line for CreateProcessW and inheritable file handles; elsewhere a shell command
 * does the redirection. Both sides quote each argument first, so that spaces and quotes reach the
 * program unchanged.
 */
#include "processus.h"

#include "chemins.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace obitrans::test {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// One argument as CommandLineToArgvW and the C runtime read it back:
// backslashes are literal except before a double quote.
std::wstring Guillemets(const std::wstring& argument) {
  std::wstring texte = L"\"";
  std::size_t barres = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++barres;
      continue;
    }
    // Backslashes are held back until the next character is known. One backslash before a quote
    // becomes three, which read back as one backslash and a literal quote.
    texte.append(c == L'"' ? 2 * barres + 1 : barres, L'\\');
    barres = 0;
    texte += c;
  }
  // The closing quote follows, so trailing backslashes are doubled: two are written for one, or it
  // would escape that quote.
  texte.append(2 * barres, L'\\');
  return texte + L"\"";
}

HANDLE Cree(const fs::path& chemin, DWORD acces, DWORD creation) {
  // The TRUE makes the handle inheritable, without which the child could not use it as a standard
  // stream.
  SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(chemin.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int LanceProgramme(const std::string& programme, const std::vector<std::string>& arguments,
                   const fs::path& sortie, const fs::path& erreur) {
  // Must be a modifiable string, since CreateProcessW may write into the command line it receives.
  std::wstring ligne = Guillemets(CheminNatif(programme).wstring());
  for (const std::string& argument : arguments) ligne += L" " + Guillemets(CheminNatif(argument).wstring());

  STARTUPINFOW demarrage{};
  demarrage.cb = sizeof demarrage;
  demarrage.dwFlags = STARTF_USESTDHANDLES;
  demarrage.hStdInput = Cree(L"NUL", GENERIC_READ, OPEN_EXISTING);
  demarrage.hStdOutput = Cree(sortie, GENERIC_WRITE, CREATE_ALWAYS);
  demarrage.hStdError = Cree(erreur, GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION processus{};
  int statut = -1;
  // Without a console, as from a shell with every stream redirected; nor is
  // there then a console host that could hold the files open a little longer.
  if (CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                     &demarrage, &processus)) {
    DWORD code = 0;
    // The code is read only after the wait, because a process still running has no final one.
    if (WaitForSingleObject(processus.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(processus.hProcess, &code))
      statut = static_cast<int>(code);
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
  }
  for (HANDLE h : {demarrage.hStdInput, demarrage.hStdOutput, demarrage.hStdError})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return statut;
}

#else

namespace {

std::string Guillemets(std::string_view argument) {
  std::string texte = "'";
  // Nothing can be escaped between single quotes, so a quote closes the text, adds an escaped
  // quote and opens it again: l'an becomes 'l'\''an'.
  for (char c : argument) texte += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return texte + "'";
}

}  // namespace

int LanceProgramme(const std::string& programme, const std::vector<std::string>& arguments,
                   const fs::path& sortie, const fs::path& erreur) {
  std::string commande = Guillemets(programme);
  for (const std::string& argument : arguments) commande += " " + Guillemets(argument);
  commande += " >" + Guillemets(sortie.string()) + " 2>" + Guillemets(erreur.string()) + " </dev/null";
  const int brut = std::system(commande.c_str());
  // system() returns a wait status, not the exit code, which has to be extracted; an end by signal
  // gives -1.
  return WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
}

#endif

}  // namespace obitrans::test
