// Runs the real obitrans-cli in a child process, as a user would, and keeps
// its exit status and both output streams.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace obitrans::test {

struct ResultatCli {
  int statut = -1;      // exit status; -1 when the program did not exit by itself
  std::string sortie;   // standard output: the error lines (unless sent elsewhere)
  std::string journal;  // standard error: messages and summaries
};

struct Lancement {
  // File permissions do not stop root: as root, the program then runs as
  // "nobody", so that a read-only folder or an unreadable file is one.
  bool sansPrivileges = false;
  // Largest file the program may write (RLIMIT_FSIZE), 0 for no limit: the
  // program sees a write past it fail as on a full disk.
  std::uint64_t tailleFichierMax = 0;
  // Largest address space of the program (RLIMIT_AS), 0 for no limit.
  std::uint64_t memoireMax = 0;
  // Where standard output goes instead of being kept, when given.
  const char* sortieVers = nullptr;
};

// The status when the child could not become "nobody" (no right to here).
inline constexpr int kUtilisateurImpossible = 125;

ResultatCli LanceCli(const std::vector<std::string>& arguments, const Lancement& lancement = {});

// The line the command line prints after a run that went to its end.
bool ResumeDeSucces(std::string_view journal);

}  // namespace obitrans::test
