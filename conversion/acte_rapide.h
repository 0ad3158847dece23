// The fast path of one record: its import line formatted straight into the
// output, with the texts the communes table prepared when it loaded, and only
// the work the record needs (birth commune and country are capitalised only
// for a birth abroad). A record it does not take goes through ConvertitActe
// and LigneImport, the exact path; the differential test holds the two
// together.
#pragma once

#include <cstdint>
#include <string_view>

#include "acte.h"
#include "tables_lieux.h"
#include "tampon_octets.h"

namespace obitrans {

// What every record of a run shares.
struct ReglesActes {
  const TablesLieux& tables;
  std::string_view nomOrigine;   // field 9 of every line, Windows-1252
  bool filtre = false;           // department filter on
  std::string_view departement;  // Windows-1252
};

// The two places of a record, found in two steps so that a batch of records
// has the memory of all its lookups fetched at once.
struct LieuxRapides {
  std::string_view codeNaissance, codeDeces;  // through the legacy tables
  std::uint64_t cleNaissance = 0, cleDeces = 0;
  std::uint32_t naissance = IndexCodes::kAbsent, deces = IndexCodes::kAbsent;  // in the communes table
};

// The codes of `champs` and their keys; their index slots are fetched ahead.
void PrepareLieux(const ChampsActe& champs, const ReglesActes& regles, LieuxRapides& lieux);
// Their places in the communes table; the communes are fetched ahead.
void TrouveLieux(const ReglesActes& regles, LieuxRapides& lieux);

struct ActeRapide {
  bool ecrit = false;          // the filter let it through
  std::string_view codeDeces;  // the final death code, into the communes table
};

// Record `numero`, whose places `lieux` holds: when the filter lets it
// through, its line with CR LF is appended to `sortie`. False, with nothing
// appended, for a record that adds an error line (a date too short, a death
// place not found): the exact path takes it.
bool EcritActeRapide(const ChampsActe& champs, const LieuxRapides& lieux, long long numero,
                     const ReglesActes& regles, TamponOctets& sortie, ActeRapide& acte);

}  // namespace obitrans
