// Where the file dialog first opens. A program installed in a system folder
// (/usr/bin, Program Files) never has a deaths file beside it: the program's
// folder is taken only when the user can write there (a portable copy),
// otherwise the user's Documents folder.
#pragma once

#include <string>
#include <string_view>

namespace obitrans {

// Folders in UTF-8.
std::string DossierOuvertureInitial(std::string_view dossierProgramme, std::string_view dossierDocuments);

// True when a file can be created in `dossier` (tried, then removed): the
// permission bits alone say nothing of ACLs, read-only mounts or root.
bool DossierEcrivable(std::string_view dossier);

}  // namespace obitrans
