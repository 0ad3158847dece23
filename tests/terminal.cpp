/*
 * Runs a program on a new pseudo-terminal, keeps each byte it writes there, and works out what a
 * screen would show of them. LanceSurTerminal builds the arguments and environment, forks, and
 * leaves the child to Execute while the parent reads the terminal to its end and then collects the
 * exit status. The bytes it returns can be handed to Ecran; Ecran and Colonnes work on text alone
 * and share no state with it.
 */
#include "terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace obitrans::test {

namespace {

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void Execute(char* const* argv, char* const* environnement, int terminal, std::uint64_t tailleMax) {
  const int vide = open("/dev/null", O_RDONLY);
  if (vide < 0 || dup2(vide, STDIN_FILENO) < 0 || dup2(terminal, STDOUT_FILENO) < 0 ||
      dup2(terminal, STDERR_FILENO) < 0)
    _exit(127);
  if (tailleMax > 0) {
    // Soft and hard limits are equal, so an unprivileged program cannot raise its own again.
    const rlimit limite{tailleMax, tailleMax};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(127);
  }
  execve(argv[0], argv, environnement);
  _exit(127);
}

}  // namespace

SurTerminal LanceSurTerminal(const std::string& programme, const std::vector<std::string>& arguments,
                             const Terminal& terminal) {
  SurTerminal resultat;
  std::vector<char*> argv{const_cast<char*>(programme.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environnement;
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (!std::string_view(*variable).starts_with("COLUMNS=")) environnement.push_back(*variable);
  // The environment holds a pointer into this string, so it must live until the fork. An inherited
  // COLUMNS was left out above, so a null value really means unset.
  std::string columns = terminal.columns != nullptr ? std::string("COLUMNS=") + terminal.columns : std::string();
  if (!columns.empty()) environnement.push_back(columns.data());
  environnement.push_back(nullptr);

  const int maitre = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (maitre < 0 || grantpt(maitre) != 0 || unlockpt(maitre) != 0) return resultat;
  const winsize taille{24, static_cast<unsigned short>(terminal.colonnes), 0, 0};
  ioctl(maitre, TIOCSWINSZ, &taille);
  // Opened here, before the child starts: the terminal ends, and reading it
  // fails, only once every copy is closed, not before the child opens one.
  const int esclave = open(ptsname(maitre), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (esclave < 0) {
    close(maitre);
    return resultat;
  }
  const pid_t enfant = fork();
  if (enfant == 0) Execute(argv.data(), environnement.data(), esclave, terminal.tailleFichierMax);
  // While the parent kept this copy open, the read below would never report the end.
  close(esclave);
  char bloc[4096];
  for (;;) {
    const ssize_t lus = read(maitre, bloc, sizeof bloc);
    if (lus > 0) {
      resultat.octets.append(bloc, static_cast<std::size_t>(lus));
    } else if (lus < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the child and its copies of the terminal are gone
    }
  }
  close(maitre);
  int etat = 0;
  // After a failed fork, or a death by signal, the status keeps its -1.
  if (enfant > 0 && waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat)) resultat.statut = WEXITSTATUS(etat);
  return resultat;
}

std::vector<std::string> Ecran(const std::string& octets) {
  std::vector<std::vector<std::string>> lignes(1);  // each line, a character a cell
  std::size_t colonne = 0;
  for (std::size_t i = 0; i < octets.size();) {
    const char c = octets[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r') colonne = 0;
      else lignes.emplace_back();
      ++i;
      continue;
    }
    std::size_t fin = i + 1;
    while (fin < octets.size() && (static_cast<unsigned char>(octets[fin]) & 0xC0) == 0x80) ++fin;
    std::vector<std::string>& ligne = lignes.back();
    // A line feed keeps the column, so "ab\nc" pads the second line to "  c".
    if (ligne.size() <= colonne) ligne.resize(colonne + 1, " ");
    ligne[colonne++] = octets.substr(i, fin - i);
    i = fin;
  }
  std::vector<std::string> ecran;
  for (const std::vector<std::string>& cellules : lignes) {
    std::string ligne;
    for (const std::string& cellule : cellules) ligne += cellule;
    // On a blank line the search gives npos, and npos + 1 is 0: everything is erased.
    ligne.erase(ligne.find_last_not_of(' ') + 1);
    if (!ligne.empty()) ecran.push_back(ligne);
  }
  return ecran;
}

std::size_t Colonnes(const std::string& texte) {
  std::size_t colonnes = 0;
  for (const char c : texte) colonnes += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return colonnes;
}

}  // namespace obitrans::test
