// The fast path of one record: its import line formatted straight into the
// output, with the prepared texts of the communes index, and only the work
// the record needs (birth commune and country are capitalised only for a
// birth abroad). A record it does not take goes through ConvertitActe and
// LigneImport, the exact path; the differential test holds the two together.
#pragma once

#include <string>
#include <string_view>

#include "acte.h"
#include "index_lieux.h"
#include "tables_lieux.h"
#include "tampon_octets.h"

namespace obitrans {

// What every record of a run shares.
struct ReglesActes {
  const TablesLieux& tables;
  const IndexLieux& index;
  std::string_view nomOrigine;   // field 9 of every line, Windows-1252
  bool filtre = false;           // department filter on
  std::string_view departement;  // Windows-1252
};

// Scratch space of one thread, reused from record to record.
struct BrouillonActe {
  std::string nom, prenoms, commune, pays;
};

struct ActeRapide {
  bool ecrit = false;          // the filter let it through
  std::string_view codeDeces;  // the final death code, into the index's texts
};

// Record `numero`: when the filter lets it through, its line with CR LF is
// appended to `sortie`. False, with nothing appended, for a record that adds
// an error line (a date too short, a death place not found) or whose codes
// are too long for the index: the exact path takes it.
bool EcritActeRapide(const ChampsActe& champs, long long numero, const ReglesActes& regles,
                     BrouillonActe& brouillon, TamponOctets& sortie, ActeRapide& acte);

}  // namespace obitrans
