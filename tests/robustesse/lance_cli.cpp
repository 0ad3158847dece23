/*
 * Forks and runs the command-line program with its output going to temporary files, then collects
 * its status, peak memory and text. The constructor starts the child, which applies the requested
 * restrictions to itself just before exec; Attends reaps it and reads the files. An instance gives
 * its result once, since Attends gives up the child and both streams.
 */
#include "lance_cli.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace obitrans::test {

namespace {

constexpr uid_t kNobody = 65534;

std::string LitEtFerme(std::FILE* fichier) {
  std::string contenu;
  // The child wrote through the same file offset, which is therefore at the end.
  std::rewind(fichier);
  char bloc[4096];
  for (std::size_t lus; (lus = std::fread(bloc, 1, sizeof bloc, fichier)) > 0;) contenu.append(bloc, lus);
  std::fclose(fichier);
  return contenu;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void Execute(const std::vector<char*>& argv, const Lancement& lancement, int sortie, int journal) {
  if (lancement.sortieVers != nullptr) sortie = open(lancement.sortieVers, O_WRONLY);
  if (lancement.sortieFermee) {
    int tube[2];
    if (pipe(tube) != 0) _exit(127);
    // With the reading end closed, the pipe has no reader and writing to it fails.
    close(tube[0]);
    sortie = tube[1];
  }
  if (sortie < 0 || dup2(sortie, STDOUT_FILENO) < 0 || dup2(journal, STDERR_FILENO) < 0) _exit(127);
  // The order matters: once setuid has given up root, the groups could no longer be changed.
  if (lancement.sansPrivileges && geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
    _exit(kUtilisateurImpossible);
  if (lancement.tailleFichierMax > 0) {
    const rlimit limite{lancement.tailleFichierMax, lancement.tailleFichierMax};
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(127);
  }
  if (lancement.memoireMax > 0) {
    const rlimit limite{lancement.memoireMax, lancement.memoireMax};
    if (setrlimit(RLIMIT_AS, &limite) != 0) _exit(127);
  }
  // Returns only on failure, which then ends as 127.
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

CliEnCours::CliEnCours(const std::vector<std::string>& arguments, const Lancement& lancement) {
  // Built before the fork, as allocating memory in the child might not be safe. The pointers refer
  // to the caller's strings, which outlive the call.
  std::vector<char*> argv{const_cast<char*>(OBITRANS_CLI)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  sortie_ = std::tmpfile();
  journal_ = std::tmpfile();
  // Without both files no child is started, and Attends then reports a status of -1.
  if (sortie_ == nullptr || journal_ == nullptr) return;
  std::fflush(nullptr);
  enfant_ = fork();
  if (enfant_ == 0) Execute(argv, lancement, fileno(sortie_), fileno(journal_));
}

CliEnCours::~CliEnCours() {
  // A child not yet waited for is reaped here, so that none outlives its object.
  if (enfant_ > 0) Attends();
  if (sortie_ != nullptr) std::fclose(sortie_);
  if (journal_ != nullptr) std::fclose(journal_);
}

void CliEnCours::Signale(int signal) const {
  // The test matters after Attends, when enfant_ is -1: kill would take that as every process it
  // may signal.
  if (enfant_ > 0) kill(enfant_, signal);
}

ResultatCli CliEnCours::Attends() {
  ResultatCli resultat;
  int etat = 0;
  rusage usage{};
  if (enfant_ > 0 && wait4(enfant_, &etat, 0, &usage) == enfant_) {
    if (WIFEXITED(etat)) resultat.statut = WEXITSTATUS(etat);
    resultat.memoireMaxKo = usage.ru_maxrss;
  }
  enfant_ = -1;
  // The member becomes null as its stream is handed over, so the destructor does not close it
  // again.
  if (sortie_ != nullptr) resultat.sortie = LitEtFerme(std::exchange(sortie_, nullptr));
  if (journal_ != nullptr) resultat.journal = LitEtFerme(std::exchange(journal_, nullptr));
  return resultat;
}

ResultatCli LanceCli(const std::vector<std::string>& arguments, const Lancement& lancement) {
  return CliEnCours(arguments, lancement).Attends();
}

bool ResumeDeSucces(std::string_view journal) {
  return journal.find(" lignes écrites, ") != std::string_view::npos ||
         journal.find(" ligne écrite, ") != std::string_view::npos;
}

}  // namespace obitrans::test
