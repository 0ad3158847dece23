// What the window shows while a run converts: each report of the core, and
// the pending events it lets through.
#pragma once

#include <chrono>
#include <optional>

#include "comportement_accueil.h"
#include "traitement.h"

namespace obitrans {

// Repainting ChampLigne and handling the pending events cost about 0.1 ms:
// they happen once per interval, so that the field keeps up and the window
// stays responsive without slowing a year's run, and once more after the
// last record, so that a click made then is not lost to the outcome's box.
// Even the clock is read only every kActesEntreHorloges records: on Windows
// it is a call into the system, as dear as converting a few records.
class ComportementAccueil::Suivi : public RapportTraitement {
 public:
  static constexpr std::chrono::milliseconds kIntervalle{40};
  static constexpr int kActesEntreHorloges = 256;

  explicit Suivi(ComportementAccueil& accueil) : accueil_(accueil) {}
  void TablesChargees(std::string_view dossier, bool installees) override;
  void DebutTraitement() override;
  void DebutActe(std::int64_t numero) override { ligne_ = numero; }
  void ActeEcrit(std::int64_t numero) override {
    ligne_ = numero;
    ++ecrits_;
  }
  void PartieChangee(std::string_view label) override;
  void EvenementsEnAttente() override;
  void ActesComptes(std::int64_t nombre) override;
  void LigneErreur(std::string_view ligne) override { accueil_.AjouteErreur(ligne); }
  void FinTraitement(std::int64_t nbErreurs) override;
  // Asked before every record: a member read, no system call. The program
  // was ended (ArretDemande) while the run let events through.
  bool ArretDemande() override { return accueil_.termine_; }

  // ChampLigne shows the last number reported, repainted at once.
  void MontreLigne();

 private:
  ComportementAccueil& accueil_;
  std::int64_t ligne_ = 0;
  std::int64_t ligneMontree_ = 0;
  std::int64_t ecrits_ = 0;  // records the filter let through
  std::optional<std::chrono::steady_clock::time_point> miseAJour_;  // none: the first record updates
  int avantHorloge_ = 0;  // records until the clock is read again
};

}  // namespace obitrans
