// Runs the real obitrans-cli in a child process, as a user would, and keeps
// its exit status and both output streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace obitrans::test {

struct ResultatCli {
  int statut = -1;      // exit status; -1 when the program did not exit by itself
  std::string sortie;   // standard output: the error lines (unless sent elsewhere)
  std::string journal;  // standard error: messages and summaries
  long memoireMaxKo = 0;  // peak resident memory, in KB
};

struct Lancement {
  // File permissions do not stop root: as root, the program then runs as
  // "nobody", so that a read-only folder or an unreadable file is one.
  bool sansPrivileges = false;
  // Largest file the program may write (RLIMIT_FSIZE), 0 for no limit: past
  // it the system sends SIGXFSZ, which the program must survive.
  std::uint64_t tailleFichierMax = 0;
  // Largest address space of the program (RLIMIT_AS), 0 for no limit.
  std::uint64_t memoireMax = 0;
  // Where standard output goes instead of being kept, when given.
  const char* sortieVers = nullptr;
  // Standard output is a pipe that nobody reads any more, as after "| head".
  bool sortieFermee = false;
};

// The status when the child could not become "nobody" (no right to here).
inline constexpr int kUtilisateurImpossible = 125;

// The program started in the background; Attends() waits for its end.
class CliEnCours {
 public:
  CliEnCours(const std::vector<std::string>& arguments, const Lancement& lancement = {});
  ~CliEnCours();
  CliEnCours(const CliEnCours&) = delete;
  CliEnCours& operator=(const CliEnCours&) = delete;

  void Signale(int signal) const;
  ResultatCli Attends();

 private:
  pid_t enfant_ = -1;
  std::FILE* sortie_ = nullptr;
  std::FILE* journal_ = nullptr;
};

ResultatCli LanceCli(const std::vector<std::string>& arguments, const Lancement& lancement = {});

// The line the command line prints after a run that went to its end.
bool ResumeDeSucces(std::string_view journal);

}  // namespace obitrans::test
