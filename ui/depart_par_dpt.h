// The program's only window, TAccueil: three buttons that open a deaths file,
// convert it and quit, the fields that follow the work, the error list and
// the hint of the control under the mouse. The window draws and asks; the
// conversion core does the work.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "contexte.h"
#include "conversion_acte.h"
#include "dialogues.h"
#include "tables_lieux.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTextEdit;

namespace obitrans {

// The program's exit status after a fatal message.
inline constexpr int kSortieFatale = 1;

class TAccueil : public QMainWindow {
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
  QLabel* PanneauCredit;  // status bar panel 1
  QScrollArea* Defilement;

  // The state the open step leaves and the run uses.
  const Contexte& ContexteCourant() const { return contexte_; }
  bool TablesChargees() const { return tables_.has_value(); }
  const ListeErreurs& Erreurs() const { return erreurs_; }
  bool TraitementEnCours() const { return enCours_; }
  // A fatal message or Quitte has asked the program to end.
  bool FinDemandee() const { return termine_; }

  void BoutonOuvreClick();
  void BoutonTraiteClick();
  void BoutonQuiteClick();
  // Puts the hint of the control under the mouse into panel 0. A control's
  // hint is its tool-tip; one without takes that of its nearest parent.
  void AfficheAide();

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  class Questions;
  class Suivi;

  void CreeControles();
  void FormCreate();
  void OuvreFichier();
  void LanceTraitement();
  // Runs one button action: a fatal case ends the program, any other failure
  // is shown and ends only the action; no exception leaves the handler.
  void Protege(const std::function<void()>& action);
  void ArretFatal(const QString& texte);
  void Termine(int statut);
  void VideErreurs();
  void RangeCommentaire();
  void RemplitCommentaire();
  void MontreIssue(std::int64_t nbErreurs);
  QString AideSous(QPoint global) const;

  std::unique_ptr<Dialogues> dialogues_;
  Contexte contexte_;
  std::optional<TablesLieux> tables_;  // empty until the first run loads them
  ListeErreurs erreurs_;
  bool enCours_ = false;          // a run is in progress
  bool quitteDemandee_ = false;   // Quitte or the close box during a run
  bool termine_ = false;          // the program is ending: nothing more is done
};

}  // namespace obitrans
