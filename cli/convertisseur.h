// The headless converter: each deaths file opened and converted as the window
// would, with the answers given on the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace obitrans {

struct OptionsConvertisseur {
  std::string departement;  // empty: every record
  bool mensuel = false;     // the Yes answer, for files of more than 100 records
  std::string tables;       // the folder to read the four tables from; empty: beside each file, else the installed ones
  bool barreProgression = false;   // standard error is a terminal: a bar of the records done
  bool erreursSurConsole = false;  // standard output is a terminal: the bar makes way for each error line
  int largeurConsole = 80;         // the terminal's columns
  int fils = 0;  // converting threads (--fils, for the benchmarks); 0: one a core
  std::vector<std::string> fichiers;  // UTF-8 paths
};

// Exit statuses.
inline constexpr int kSucces = 0;
inline constexpr int kEchecFichier = 1;  // a run failed part-way; later files still converted
inline constexpr int kErreurFatale = 2;  // nothing further converted
inline constexpr int kErreurUsage = 64;

// Converts every file in order: error lines to `sortie` (UTF-8), each
// file's under a line "== name ==" when there is more than one file;
// progress, summaries and messages to `journal`, each message naming its
// file. Each folder's tables are read once. Returns the exit status.
int ConvertitFichiers(const OptionsConvertisseur& options, std::ostream& sortie, std::ostream& journal);

}  // namespace obitrans
