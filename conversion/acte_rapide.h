// The fast path of one record: its import line formatted straight into the
// output, with the texts the communes table prepared when it loaded, and only
// the work the record needs (birth commune and country are capitalised only
// for a birth abroad). A record it does not take goes through ConvertitActe
// and LigneImport, the exact path; the differential test holds the two
// together.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "acte.h"
#include "fichier_texte.h"
#include "tables_lieux.h"
#include "tampon_octets.h"

namespace obitrans {

// What every record of a run shares.
struct ReglesActes {
  const TablesLieux& tables;
  std::string_view nomOrigine;   // field 9 of every line, Windows-1252
  bool filtre = false;           // department filter on
  std::string_view departement;  // Windows-1252
  bool mensuel = false;          // monthly parts: the death codes are kept for the switch
  std::size_t longueurMax = kLongueurMaxLigne;  // a longer record line is not read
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

// A record number and its decimal digits, counted up one at a time: the
// next number changes its last digit, seldom more, where writing each number
// out would divide by ten for every digit.
class NumeroDecimal {
 public:
  explicit NumeroDecimal(std::int64_t n) : valeur_(n) {
    chiffres_.fill('0');
    char tampon[20];
    const auto longueur = static_cast<std::size_t>(std::to_chars(tampon, tampon + sizeof tampon, n).ptr - tampon);
    debut_ = chiffres_.size() - longueur;
    std::memcpy(chiffres_.data() + debut_, tampon, longueur);
  }
  std::int64_t Valeur() const { return valeur_; }
  std::string_view Chiffres() const { return {chiffres_.data() + debut_, chiffres_.size() - debut_}; }
  void Suivant() {
    ++valeur_;
    std::size_t i = chiffres_.size() - 1;
    while (chiffres_[i] == '9') chiffres_[i--] = '0';
    ++chiffres_[i];
    debut_ = std::min(debut_, i);
  }

 private:
  std::array<char, 21> chiffres_;  // at the right, '0' to their left
  std::size_t debut_;
  std::int64_t valeur_;
};

// Record `numero`, whose places `lieux` holds: when the filter lets it
// through, its line with CR LF is appended to `sortie`. False, with nothing
// appended, for a record that adds an error line (a date too short, a death
// place not found): the exact path takes it.
bool EcritActeRapide(const ChampsActe& champs, const LieuxRapides& lieux, std::string_view numero,
                     const ReglesActes& regles, TamponOctets& sortie, ActeRapide& acte);

}  // namespace obitrans
