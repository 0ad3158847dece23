// The fast run against the exact one: the record loop written line by line
// with the exact functions (LitLigne, ChampsEnregistrement, ConvertitActe,
// LigneImport, the monthly switch and the department filter), and the real
// Traite with its threads and blocks; both must give the same files, error
// lines and reports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "contexte.h"
#include "tables_lieux.h"

namespace obitrans::differentiel {

// What a run leaves that matters: every output file (path and bytes) in the
// order made, the error lines in order, the records written, the count.
struct Issue {
  std::vector<std::pair<std::string, std::string>> fichiers;
  std::vector<std::string> erreurs;
  std::vector<std::int64_t> ecrits;
  std::int64_t comptes = -1, nbErreurs = -1;
  bool operator==(const Issue&) const = default;
};

// The exact run over the file that the open step left in `contexte`,
// computed in memory: nothing is written.
Issue TraiteExact(const Contexte& contexte, const TablesLieux& tables);

// The real run (Traite) with `fils` threads and blocks of `tailleBlocs`
// bytes, lines as long as `contexte` allows; its output files are read back,
// then removed.
Issue TraiteReel(Contexte& contexte, std::optional<TablesLieux>& tables, int fils, std::size_t tailleBlocs);

// Reference tables with the awkward forms: duplicate codes (both tables'
// rules), an empty line, a code too long for the fast index, a ";" in a
// libelle, legacy chains, departments around "980", Windows-1252 accents.
void EcritTables(const std::filesystem::path& dossier);

// A deaths file (header line, or fixed-width when `largeurFixe`) of `actes`
// generated records with the codes of EcritTables, mutated with awkward
// bytes: NUL, lone CR, 0x1A, quotes, ";", apostrophes, long lines, UTF-8
// accents of two and three bytes and Windows-1252 ones, invalid UTF-8, short
// dates, empty and long codes, bytes past the fixed-width fields, LF-only
// ends, a missing final line end.
std::string FichierMute(std::mt19937& hasard, int actes, bool largeurFixe);

// The first difference between two outcomes, in words; empty when they agree.
std::string Difference(const Issue& attendue, const Issue& obtenue);

}  // namespace obitrans::differentiel
