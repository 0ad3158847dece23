// The record loop: every record of the opened deaths file converted and, when
// the department filter lets it through, written; monthly part files switched.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "contexte.h"
#include "conversion_acte.h"
#include "tables_lieux.h"

namespace obitrans {

// Progress of a run, one call per event; the receiver decides what each costs.
class RapportTraitement {
 public:
  virtual ~RapportTraitement() = default;
  // Once a run, its tables loaded or kept: the folder they come from
  // (UTF-8) and whether they are the ones shipped with the program.
  virtual void TablesChargees(std::string_view /*dossier*/, bool /*installees*/) {}
  virtual void DebutTraitement() {}
  virtual void DebutActe(std::int64_t /*numero*/) {}
  virtual void ActeEcrit(std::int64_t /*numero*/) {}
  virtual void PartieChangee(std::string_view /*label*/) {}
  // Once per record, after it is written or skipped.
  virtual void EvenementsEnAttente() {}
  virtual void ActesComptes(std::int64_t /*nombre*/) {}
  // After each block read, ahead of the records: the bytes of the deaths
  // file read so far and its size when it was opened, for a progress shown
  // before the number of records is known.
  virtual void OctetsLus(std::uint64_t /*lus*/, std::uint64_t /*taille*/) {}
  // Each error line (Windows-1252) as the run finds it: the run keeps none.
  virtual void LigneErreur(std::string_view /*ligne*/) {}
  // Asked before each record, and at each read while a long line is read
  // through: true ends the run there, every line written so far kept whole
  // (TraitementInterrompu).
  virtual bool ArretDemande() { return false; }
  // After both files are closed, with the number of error lines of the run.
  virtual void FinTraitement(std::int64_t /*nbErreurs*/) {}
};

// Runs the conversion of `contexte`, whose files the open step left open.
// Its tables are those of the folder that ChoisitEmplacementTables gives:
// `tables` serve when they were read from there and none of the four files
// has changed since (size, time of last change); else they are loaded again
// (ErreurFatale for a missing file). Error
// lines go to the report as they are found. Returns the number of error
// lines. Any failure on the way closes both files, keeps every line written
// so far whole on disk, and is thrown on (ErreurFichier, or
// TraitementInterrompu when the report asked the run to stop).
std::int64_t Traite(Contexte& contexte, std::optional<TablesLieux>& tables, RapportTraitement& rapport);

}  // namespace obitrans
