// The behaviour of the program's only window, TAccueil, without any toolkit:
// what Ouvre, Traite and Quitte do, which controls are shown, hidden and
// enabled, what each field and the status bar show, the questions and
// messages with their texts, the error box and its size, the progress during
// a run, quitting during a run, a stop asked by the system (a signal, the
// session's end), the fatal messages and the exit status.
// A front-end draws the controls of controles.h, forwards the user's clicks
// and the control under the mouse, and carries out what Fenetre and
// Dialogues are asked; it decides nothing itself.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contexte.h"
#include "conversion_acte.h"
#include "controles.h"
#include "erreurs_affichees.h"
#include "fenetre.h"
#include "tables_lieux.h"

namespace obitrans {

// The program's exit status after a fatal message.
inline constexpr int kSortieFatale = 1;

// The exit status after a stop asked by `signal`: the shell's 128 + signal
// (129 SIGHUP, 130 SIGINT, 143 SIGTERM), as for the command line.
constexpr int StatutArret(int signal) { return 128 + signal; }

inline constexpr Saisie kSaisieDepartement{"CHOIX DU DÉPARTEMENT", "Quel département ?", 255};

using Horloge = std::function<std::chrono::steady_clock::time_point()>;
// Where a line for standard error goes (UTF-8, without its line end).
using Journal = std::function<void(std::string_view)>;

// Standard error, when the program has one (a Windows window program has
// none unless it was started with it redirected): the line is lost otherwise.
void EcritSurErreurStandard(std::string_view ligne);

// What the front-end knows of its surroundings.
struct ParametresAccueil {
  std::string nomProgramme;      // caption of the report of an unforeseen failure
  std::string dossierProgramme;  // UTF-8
  std::string dossierDocuments;  // UTF-8: the user's Documents folder
  std::string dossierMaison;     // UTF-8: the user's home folder
  std::vector<std::string> dossiersSysteme;  // UTF-8: where programs are installed, the system's own
  Horloge horloge = [] { return std::chrono::steady_clock::now(); };
  Journal journal = EcritSurErreurStandard;  // which file a stopped run left incomplete
};

class ComportementAccueil {
 public:
  // Runs FormCreate. `fenetre` and `dialogues` outlive this object.
  ComportementAccueil(Fenetre& fenetre, Dialogues& dialogues, ParametresAccueil parametres);

  void BoutonOuvreClick();
  void BoutonTraiteClick();
  void BoutonQuiteClick();
  // The window's close box or system menu: Quitte.
  void FermetureDemandee();
  // The system asks the program to end: SIGINT, SIGTERM or SIGHUP, or the
  // session's end on Windows (as SIGTERM). Forwarded from the event loop,
  // never from a signal handler. The program ends with StatutArret(signal),
  // at once, whatever dialog is open, without creating or changing any file
  // more; a run in progress first stops before its next record, every line
  // written so far kept whole, and the journal says which file it left
  // incomplete. Nothing is asked or shown.
  void ArretDemande(int signal);
  // The session ends (Windows: logging off, shutting down, an installer
  // restarting the programs): as SIGTERM, what a Linux system going down
  // sends every program.
  void FinDeSession() { ArretDemande(SIGTERM); }
  // The program is about to wait for events, the mouse over `sousLaSouris`
  // (Controle::Fenetre: over no control of its own; nothing: outside the
  // window). Puts that control's hint, or the window's, into panel 0.
  void AfficheAide(std::optional<Controle> sousLaSouris);
  // One error line of the run, in the core's Windows-1252 bytes.
  void AjouteErreur(std::string_view ligne);

  const Contexte& ContexteCourant() const { return contexte_; }
  bool TablesChargees() const { return tables_.has_value(); }
  const ErreursAffichees& Erreurs() const { return erreurs_; }
  bool TraitementEnCours() const { return enCours_; }
  // A fatal message, Quitte, the close box or a stop has ended the program.
  bool FinDemandee() const { return termine_; }
  // Where the file dialog opens next: first the program's folder, the
  // user's Documents or home (dossier_ouverture.h), then where the last
  // file was.
  const std::string& DossierOuverture() const { return dossierOuverture_; }

 private:
  class Questions;
  class Suivi;
  struct FinPendantDialogue {};

  // A dialog's answer, unless the program was ended while the dialog was
  // open: the action then goes no further (FinPendantDialogue).
  template <typename Reponse>
  Reponse Apres(Reponse reponse) const {
    if (termine_) throw FinPendantDialogue{};
    return reponse;
  }

  void FormCreate();
  void OuvreFichier();
  void LanceTraitement();
  // Runs one button action: a fatal case ends the program, any other failure
  // is reported and ends only the action; no exception leaves the handler.
  void Protege(const std::function<void()>& action);
  void ArretFatal(std::string_view texte);
  void Termine(int statut);
  void VideErreurs();
  void RangeCommentaire();
  // The error lines into the box, by pieces, the events handled between.
  void RemplitCommentaire();
  void MontreIssue(std::int64_t nbErreurs);

  Fenetre& fenetre_;
  Dialogues& dialogues_;
  ParametresAccueil parametres_;
  std::string dossierOuverture_;
  Contexte contexte_;
  std::optional<TablesLieux> tables_;  // empty until the first run loads them
  ErreursAffichees erreurs_;
  std::string_view aide_;         // what panel 0 shows
  bool enCours_ = false;          // a run is in progress
  bool quitteDemandee_ = false;   // Quitte or the close box during a run
  bool termine_ = false;          // the program is ending: nothing more is done
};

}  // namespace obitrans
