// A window without a toolkit: it keeps what the behaviour asks of each
// control, and plays the user's actions waiting when events are handled.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fenetre.h"

namespace obitrans::test {

struct EtatControle {
  std::string texte;
  bool visible = false;
  bool actif = true;
  Rect place;
  int redessins = 0;
  std::string bulle;  // the tool-tip of a panel showing a path
};

class FenetreScriptee : public Fenetre {
 public:
  // Each control as the table has it at start.
  FenetreScriptee();

  EtatControle& operator[](Controle controle) { return etats_[static_cast<std::size_t>(controle)]; }

  // Events waiting, each handled (and removed) at the next TraiteEvenements,
  // as a zero-delay timer is.
  std::deque<std::function<void()>> enAttente;
  // What ChampLigne showed each time events were handled.
  std::vector<std::string> lignesAuxEvenements;
  // The status the program was ended with.
  std::optional<int> statut;

  void Ecrit(Controle controle, std::string_view texte) override;
  void Ajoute(Controle controle, std::string_view texte) override;
  void EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) override;
  void Montre(Controle controle, bool visible) override;
  void Active(Controle controle, bool actif) override;
  void Place(Controle controle, Rect place) override;
  void Redessine(Controle controle) override;
  void TraiteEvenements() override;
  void Termine(int statut) override;

 private:
  std::array<EtatControle, kNbControles> etats_;
};

}  // namespace obitrans::test
