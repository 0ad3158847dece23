#include "suivi_traitement.h"

#include <string>

namespace obitrans {

// Which tables the run uses, in the status bar's second panel, until the
// next run says which it uses.
void ComportementAccueil::Suivi::TablesChargees(std::string_view dossier, bool installees) {
  if (installees)
    accueil_.fenetre_.Ecrit(Controle::PanneauCredit, "Tables livrées avec le programme");
  else
    accueil_.fenetre_.EcritChemin(Controle::PanneauCredit, "Tables de ", dossier);
}

void ComportementAccueil::Suivi::DebutTraitement() {
  accueil_.fenetre_.Montre(Controle::BoutonTraite, false);
  accueil_.RangeCommentaire();
}

void ComportementAccueil::Suivi::PartieChangee(std::string_view label) {
  accueil_.fenetre_.Ecrit(Controle::ChampPartie, label);
  accueil_.fenetre_.Redessine(Controle::ChampPartie);
}

void ComportementAccueil::Suivi::EvenementsEnAttente() {
  if (avantHorloge_-- > 0) return;
  avantHorloge_ = kActesEntreHorloges - 1;
  const auto maintenant = accueil_.parametres_.horloge();
  if (miseAJour_ && maintenant - *miseAJour_ < kIntervalle) return;
  miseAJour_.emplace(maintenant);
  MontreLigne();
  accueil_.fenetre_.TraiteEvenements();
}

void ComportementAccueil::Suivi::ActesComptes(std::int64_t nombre) {
  ligne_ = nombre;
  ligneMontree_ = -1;  // shown even when unchanged
  MontreLigne();
  accueil_.fenetre_.TraiteEvenements();
}

// A department that lets no record through leaves an empty file: said
// before the outcome, which alone would read as a success.
void ComportementAccueil::Suivi::FinTraitement(std::int64_t nbErreurs) {
  if (accueil_.contexte_.FiltreDepartement && ecrits_ == 0)
    accueil_.dialogues_.Message(Icone::Information, "Aucun acte retenu",
                                "Aucun décès de ce département dans ce fichier : le fichier produit est vide.");
  accueil_.MontreIssue(nbErreurs);
}

void ComportementAccueil::Suivi::MontreLigne() {
  if (ligne_ == ligneMontree_) return;
  accueil_.fenetre_.Ecrit(Controle::ChampLigne, std::to_string(ligne_));
  accueil_.fenetre_.Redessine(Controle::ChampLigne);
  ligneMontree_ = ligne_;
}

}  // namespace obitrans
