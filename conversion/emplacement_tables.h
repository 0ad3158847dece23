// Where the four reference tables are read from: the user's own, beside the
// deaths file, first; when none of them is there, those shipped with the
// program.
#pragma once

#include <string>
#include <string_view>

#include "contexte.h"

namespace obitrans {

// A folder as the core takes it: absolute, UTF-8, ending with the separator.
std::string DossierAbsolu(std::string_view cheminUtf8);

// The running program's folder (UTF-8, ending with the separator), or empty
// when the system does not say.
std::string DossierProgramme();

// The tables shipped with a program that lies in `dossierProgramme`: once
// installed, "share/obitrans/tables" beside its "bin" folder; run from the
// build tree, the repository's "tables" folder. UTF-8, ending with the
// separator; empty when neither folder exists.
std::string TrouveTablesInstallees(std::string_view dossierProgramme);

struct EmplacementTables {
  std::string dossier;      // UTF-8, ending with the separator
  bool installees = false;  // the tables shipped with the program
};

// Where a run reads its tables: `DossierTablesImpose` when set; else the
// deaths file's folder when any of the four lies there (a missing one is
// then the fatal message, as ever); else `DossierTablesInstallees` when
// known; else the deaths file's folder, so the fatal names what is missing.
EmplacementTables ChoisitEmplacementTables(const Contexte& contexte);

}  // namespace obitrans
