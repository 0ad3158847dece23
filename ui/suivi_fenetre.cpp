/*
 * Shows a run's progress in TAccueil's fields and passes its questions to the dialogs. The run
 * holds the event loop's thread, so fields are repainted at once and events are let through at
 * intervals by EvenementsEnAttente.
 */
#include "suivi_fenetre.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace obitrans {

void TAccueil::Questions::FichierCompte(const Contexte& contexte) {
  accueil_.ChampFile->setText(QString::fromStdString(contexte.NomOrigine));
  accueil_.ChampNombre->setText(QString::number(contexte.NbActes));
}

std::string TAccueil::Questions::Departement() { return accueil_.dialogues_->DemandeDepartement().toStdString(); }

bool TAccueil::Questions::Mensuel() { return accueil_.dialogues_->DemandeMensuel(); }

void TAccueil::Suivi::DebutTraitement() {
  accueil_.BoutonTraite->hide();
  accueil_.RangeCommentaire();
}

void TAccueil::Suivi::PartieChangee(std::string_view label) {
  accueil_.ChampPartie->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  accueil_.ChampPartie->repaint();
}

void TAccueil::Suivi::EvenementsEnAttente() {
  // A timer never started is invalid, so the first call goes through. With an interval of 100 ms,
  // a call 40 ms later would return here.
  if (depuisMiseAJour_.isValid() && !depuisMiseAJour_.hasExpired(kIntervalle.count())) return;
  MontreLigne();
  QCoreApplication::processEvents();
  // Restarted after the events, so the time they take is not counted in the interval.
  depuisMiseAJour_.start();
}

void TAccueil::Suivi::ActesComptes(std::int64_t nombre) {
  ligne_ = nombre;
  ligneMontree_ = -1;  // shown even when unchanged
  MontreLigne();
}

void TAccueil::Suivi::FinTraitement(std::int64_t nbErreurs) { accueil_.MontreIssue(nbErreurs); }

void TAccueil::Suivi::MontreLigne() {
  if (ligne_ == ligneMontree_) return;
  accueil_.ChampLigne->setText(QString::number(ligne_));
  accueil_.ChampLigne->repaint();
  ligneMontree_ = ligne_;
}

}  // namespace obitrans
