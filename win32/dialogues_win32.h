// The dialogs on Windows: the common file-open dialog, a small input dialog
// of our own (obitrans.rc), and message boxes, all owned by the window.
#pragma once

#include <windows.h>

#include "fenetre.h"

namespace obitrans {

class DialoguesWin32 : public Dialogues {
 public:
  void Proprietaire(HWND fenetre) { proprietaire_ = fenetre; }

  std::optional<std::string> ChoisitFichier(std::string_view dossier) override;
  std::optional<std::string> DemandeTexte(const Saisie& saisie) override;
  bool Question(std::string_view titre, std::string_view texte) override;
  void Message(Icone icone, std::string_view titre, std::string_view texte) override;

 private:
  HWND proprietaire_ = nullptr;
};

}  // namespace obitrans
