// The hint in the status bar: that of the control under the mouse, or the
// window's for a control without one, nothing outside the window.
#include <gmock/gmock.h>

#include "accueil_test.h"

namespace obitrans::test {
namespace {

using Aide = AccueilTest;

TEST_F(Aide, PanelShowsTheHintOfTheControlUnderTheMouseOrTheWindows) {
  struct Cas {
    std::optional<Controle> sous;
    std::string aide;
  };
  const Cas cas[] = {
      {Controle::LabelFile, "Obitrans"},
      {Controle::LabelNombre, "Obitrans"},
      {Controle::ChampLigne, "Obitrans"},
      {Controle::Commentaire, "Obitrans"},
      {Controle::PanneauAide, "Obitrans"},
      {Controle::Fenetre, "Obitrans"},
      {Controle::BoutonQuite, "Quitte le programme"},
      {Controle::BoutonOuvre, "Ouvre un fichier export Nimègue"},
      {Controle::BoutonTraite, "Convertit le fichier"},
      {Controle::ChampNombre, "Affiche le nombre d'actes à traiter"},
      {Controle::ChampFile, "Affiche le fichier traité"},
      {Controle::Memo, "A propos de ce programmme"},
      {Controle::Logo, "Obitrans, un outil de l'équipe Obitrans"},
      {std::nullopt, ""},
  };
  for (const Cas& c : cas) {
    accueil->AfficheAide(c.sous);
    EXPECT_EQ(Etat(Controle::PanneauAide).texte, c.aide) << (c.sous ? Description(*c.sous).nom : "outside");
  }
}

}  // namespace
}  // namespace obitrans::test
