// The import line: 39 ";"-separated fields, nothing quoted or escaped.
#pragma once

#include <string>
#include <string_view>

#include "conversion_acte.h"

namespace obitrans {

// Overwrites `sortie` with the line for `acte` (without its CR LF).
// `nomOrigine` is the deaths file's name in Windows-1252 bytes.
void LigneImport(const ActeConverti& acte, std::string_view nomOrigine, std::string& sortie);

}  // namespace obitrans
