// The four reference tables the user keeps beside the deaths file: the
// communes, and three tables that replace legacy codes (Corsica "20…",
// Paris-Seine "750…", Yvelines "78…"). Each is indexed when it is loaded.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "index_codes.h"

namespace obitrans {

struct Commune {
  std::string code, nom, dept, libelle;
};

struct Correspondance {
  std::string ancien, nouveau;
};

// Every line of dico_communes.csv; when several carry one code, the last wins.
class TableCommunes {
 public:
  void Ajoute(Commune commune);
  const Commune* Cherche(std::string_view code) const;
  std::size_t Taille() const { return entrees_.size(); }
  const std::vector<Commune>& Entrees() const { return entrees_; }

 private:
  std::vector<Commune> entrees_;
  IndexCodes index_;
};

// Every line of a legacy table; when several carry one code, the first wins.
class TableCorrespondances {
 public:
  void Ajoute(Correspondance paire);
  // The replacement of `code`, or null when the table lacks it.
  const std::string* Cherche(std::string_view code) const;
  std::size_t Taille() const { return entrees_.size(); }

 private:
  std::vector<Correspondance> entrees_;
  IndexCodes index_;
};

struct TablesLieux {
  TableCommunes communes;
  TableCorrespondances corse, seine, yvelines;
};

// The four files, in the order they are loaded.
inline constexpr std::array<std::string_view, 4> kFichiersTables = {"dico_communes.csv", "dico_corse.csv",
                                                                    "dico_seine.csv", "dico_yvelines.csv"};

// One line of each form; no quotes removed, no bytes changed.
Commune DecoupeCommune(std::string_view ligne);
Correspondance DecoupeCorrespondance(std::string_view ligne);

// Loads the four files from `dossier` (UTF-8, ending with the separator), in
// the order communes, Corsica, Seine, Yvelines. A file that cannot be opened
// is an ErreurFatale ("dico_….csv absent, arrêt du programme !"); a read
// failure is an ErreurFichier. Either way nothing is returned half-loaded.
TablesLieux ChargeTables(const std::string& dossier);

}  // namespace obitrans
