// What the window's behaviour asks of a front-end: a window holding the
// controls of controles.h, and the dialogs. Each front-end draws and asks;
// ComportementAccueil decides. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controles.h"

namespace obitrans {

class Fenetre {
 public:
  virtual ~Fenetre() = default;
  // The text of a field, the error box, a status bar panel.
  virtual void Ecrit(Controle controle, std::string_view texte) = 0;
  // More text at the end of the error box's: a long list goes in by pieces,
  // with the events handled between them.
  virtual void Ajoute(Controle controle, std::string_view texte) = 0;
  // `debut` followed by a folder's path, in a status bar panel: the path
  // shortened in its middle to the panel's width (CheminElide), again when
  // that changes, and whole in the panel's tool-tip. Ecrit on the panel
  // takes the tool-tip away.
  virtual void EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) = 0;
  virtual void Montre(Controle controle, bool visible) = 0;
  virtual void Active(Controle controle, bool actif) = 0;
  // A new place and size (only the error box moves).
  virtual void Place(Controle controle, Rect place) = 0;
  // Repaints the control at once, not at the next idle moment.
  virtual void Redessine(Controle controle) = 0;
  // Handles the window events waiting, from inside a run.
  virtual void TraiteEvenements() = 0;
  // Ends the program with this exit status once the current event is
  // handled; a dialog open then, or opened after, closes at once.
  virtual void Termine(int statut) = 0;
};

enum class Icone { Aucune, Information, Erreur };

// A one-line input dialog: its caption, its prompt above the field, the
// field's length limit, OK and Annuler.
struct Saisie {
  std::string_view titre;
  std::string_view invite;
  int longueurMax;
};

class Dialogues {
 public:
  virtual ~Dialogues() = default;
  // The file-open dialog, first showing `dossier`: no filter, no title of its
  // own, a typed name need not exist. The full path, or nothing on cancel.
  virtual std::optional<std::string> ChoisitFichier(std::string_view dossier) = 0;
  // The text as typed, spaces included; nothing on Annuler.
  virtual std::optional<std::string> DemandeTexte(const Saisie& saisie) = 0;
  // Yes and No, no icon: true on Yes.
  virtual bool Question(std::string_view titre, std::string_view texte) = 0;
  // A modal message with an OK button.
  virtual void Message(Icone icone, std::string_view titre, std::string_view texte) = 0;
};

}  // namespace obitrans
