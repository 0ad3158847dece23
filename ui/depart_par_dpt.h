// The program's only window, TAccueil, on Qt: it draws the controls of
// controles.h, forwards the clicks, the close box and the control under the
// mouse to ComportementAccueil, and carries out what that asks. What the
// window does is decided there, not here.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

#include "comportement_accueil.h"
#include "controles.h"
#include "fenetre.h"
#include "label_chemin.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTextEdit;

namespace obitrans {

class TAccueil : public QMainWindow, private Fenetre {
  Q_OBJECT

 public:
  // Without `dialogues`, the real Qt dialogs.
  explicit TAccueil(std::unique_ptr<Dialogues> dialogues = nullptr);
  ~TAccueil() override;

  // The controls, at their fixed places on the canvas.
  QLabel* Logo;
  QTextEdit* Memo;
  QLabel* LabelFile;
  QLineEdit* ChampFile;
  QLabel* LabelPartie;
  QLineEdit* ChampPartie;
  QLabel* LabelLine;
  QLineEdit* ChampLigne;
  QLabel* LabelNombre;
  QLineEdit* ChampNombre;
  QPushButton* BoutonOuvre;
  QPushButton* BoutonTraite;
  QPushButton* BoutonQuite;
  QTextEdit* Commentaire;
  QStatusBar* BarreEtat;
  QLabel* PanneauAide;    // status bar panel 0: the current hint
  LabelChemin* PanneauCredit;  // status bar panel 1
  QScrollArea* Defilement;

  QWidget* Widget(Controle controle) const { return widgets_[static_cast<std::size_t>(controle)]; }
  const ComportementAccueil& Comportement() const { return *comportement_; }
  // The system asks the program to end (ArretParSignaux).
  void ArretDemande(int signal) { comportement_->ArretDemande(signal); }

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void Ecrit(Controle controle, std::string_view texte) override;
  void Ajoute(Controle controle, std::string_view texte) override;
  void EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) override;
  void Montre(Controle controle, bool visible) override;
  void Active(Controle controle, bool actif) override;
  void Place(Controle controle, Rect place) override;
  void Redessine(Controle controle) override;
  void TraiteEvenements() override;
  void Termine(int statut) override;

  void CreeControles();
  QWidget* CreeControle(const DescriptionControle& description, QWidget* canevas);
  void AfficheAide();
  std::optional<Controle> ControleSous(QPoint global) const;

  std::unique_ptr<Dialogues> dialogues_;
  std::array<QWidget*, kNbControles> widgets_{};
  std::unique_ptr<ComportementAccueil> comportement_;
};

}  // namespace obitrans
