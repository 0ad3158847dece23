// The small deaths folders the window tests convert.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dossier_temporaire.h"

namespace obitrans::test {

// The four reference files; the communes table knows 25056 and 25001.
void EcritTables(const DossierTemporaire& dossier);

// A deaths file with one record per death place code, all DUPONT Jean.
std::filesystem::path EcritDeces(const DossierTemporaire& dossier, const std::vector<std::string>& codesDeces,
                                 const std::string& nom = "deces-2019.csv");
// `nbActes` records, the first `nbErreurs` dead at a place the table lacks,
// so that each adds one error line.
std::filesystem::path EcritDeces(const DossierTemporaire& dossier, int nbActes, int nbErreurs = 0,
                                 const std::string& nom = "deces-2019.csv");

// The output file of "deces-2019.csv" without department or monthly split.
inline const std::string kSortie = "4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019.csv";

// Lines in a file.
int NombreLignes(const std::filesystem::path& chemin);

}  // namespace obitrans::test
