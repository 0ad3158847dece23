// What the window shows while the core works: the answers of the open step,
// the progress and the outcome of a run.
#pragma once

#include <QElapsedTimer>
#include <chrono>

#include "depart_par_dpt.h"
#include "ouverture.h"
#include "traitement.h"

namespace obitrans {

// The open step's questions, answered with the window's dialogs.
class TAccueil::Questions : public QuestionsOuverture {
 public:
  explicit Questions(TAccueil& accueil) : accueil_(accueil) {}
  void FichierCompte(const Contexte& contexte) override;
  std::string Departement() override;
  bool Mensuel() override;

 private:
  TAccueil& accueil_;
};

// The run's reports. Each is taken, but repainting and processing pending
// events cost about 0.1 ms: they happen once per interval and at the end,
// so that ChampLigne keeps up and the window stays responsive without
// slowing a year's run.
class TAccueil::Suivi : public RapportTraitement {
 public:
  static constexpr std::chrono::milliseconds kIntervalle{40};

  explicit Suivi(TAccueil& accueil) : accueil_(accueil) {}
  void DebutTraitement() override;
  void DebutActe(std::int64_t numero) override { ligne_ = numero; }
  void ActeEcrit(std::int64_t numero) override { ligne_ = numero; }
  void PartieChangee(std::string_view label) override;
  void EvenementsEnAttente() override;
  void ActesComptes(std::int64_t nombre) override;
  void FinTraitement(std::int64_t nbErreurs) override;

  // ChampLigne shows the last number reported, repainted at once.
  void MontreLigne();

 private:
  TAccueil& accueil_;
  std::int64_t ligne_ = 0;
  std::int64_t ligneMontree_ = 0;
  QElapsedTimer depuisMiseAJour_;  // not started: the first record brings the window up to date
};

}  // namespace obitrans
