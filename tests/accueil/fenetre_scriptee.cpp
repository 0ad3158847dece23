/*
 * Keeps, for each control, the last state the code under test asked for, so that tests read it
 * back after a click. Nothing is drawn: redraws are only counted, and the line field is logged
 * each time events are handled, just before the queued user actions run.
 */
#include "fenetre_scriptee.h"

#include <gtest/gtest.h>

namespace obitrans::test {

FenetreScriptee::FenetreScriptee() {
  for (const DescriptionControle& description : kControles)
    (*this)[description.id] = {
        std::string(description.texte), description.visibleAuDepart, true, description.place, 0, {}};
}

void FenetreScriptee::Ecrit(Controle controle, std::string_view texte) {
  (*this)[controle].texte = texte;
  (*this)[controle].bulle.clear();
}

// The whole path, as a panel wide enough shows it.
void FenetreScriptee::EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) {
  (*this)[controle].texte = std::string(debut).append(chemin);
  (*this)[controle].bulle = chemin;
}

void FenetreScriptee::Ajoute(Controle controle, std::string_view texte) { (*this)[controle].texte += texte; }

void FenetreScriptee::Montre(Controle controle, bool visible) { (*this)[controle].visible = visible; }

void FenetreScriptee::Active(Controle controle, bool actif) { (*this)[controle].actif = actif; }

void FenetreScriptee::Place(Controle controle, Rect place) { (*this)[controle].place = place; }

void FenetreScriptee::Redessine(Controle controle) { ++(*this)[controle].redessins; }

void FenetreScriptee::TraiteEvenements() {
  lignesAuxEvenements.push_back((*this)[Controle::ChampLigne].texte);
  std::deque<std::function<void()>> evenements;
  // Swapped out before the loop, so an action that queues another leaves it for the next call
  // instead of growing the deque being walked.
  evenements.swap(enAttente);
  for (const auto& evenement : evenements) evenement();
}

void FenetreScriptee::Termine(int statutFin) {
  // Not fatal to the test: a second end is reported, yet its status still replaces the first.
  EXPECT_FALSE(statut.has_value()) << "the program was already ended";
  statut = statutFin;
}

}  // namespace obitrans::test
