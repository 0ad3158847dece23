// Where the file dialog first opens. A program installed in a system folder
// (/usr/bin, Program Files) never has a deaths file beside it, and whoever
// runs it, root included, has no business writing there: the program's
// folder is taken only when the user may write there and it is no folder
// of the system (a portable copy on a USB key); else the user's Documents;
// else the home folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace obitrans {

// Folders in UTF-8; `systeme` holds the system's own folders, each of which
// rules out every folder below it.
std::string DossierOuvertureInitial(std::string_view programme, std::string_view documents, std::string_view maison,
                                    const std::vector<std::string>& systeme);

}  // namespace obitrans
