#include "comportement_accueil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "chemins.h"
#include "dossier_ouverture.h"
#include "emplacement_tables.h"
#include "erreurs.h"
#include "messages_systeme.h"
#include "ouverture.h"
#include "suivi_traitement.h"
#include "traitement.h"

namespace obitrans {

namespace {

constexpr std::string_view kAideFenetre = Description(Controle::Fenetre).aide;
constexpr Rect kCommentaireReplie = Description(Controle::Commentaire).place;
constexpr int kLargeurErreurs = 441;
constexpr int kHauteurMaxErreurs = 123;  // from ten lines up
// The error box is filled by pieces of about this many bytes, whole lines,
// the events handled after each: a toolkit may take seconds to lay out
// 100,000 lines (Windows' edit control about 40 µs a line under Wine), and
// the window keeps answering meanwhile. A year's list is one piece.
constexpr std::size_t kMorceauErreurs = 256 * 1024;

}  // namespace

// The open step's questions, answered with the dialogs; the window follows.
class ComportementAccueil::Questions : public QuestionsOuverture {
 public:
  explicit Questions(ComportementAccueil& accueil) : accueil_(accueil) {}

  void FichierCompte(const Contexte& contexte) override {
    accueil_.fenetre_.Ecrit(Controle::ChampFile, contexte.NomOrigine);
    accueil_.fenetre_.Ecrit(Controle::ChampNombre, std::to_string(contexte.NbActes));
  }

  std::string Departement() override {
    return accueil_.Apres(accueil_.dialogues_.DemandeTexte(kSaisieDepartement)).value_or("");
  }

  // On Yes the first part shows at once, before the output file is created.
  bool Mensuel() override {
    if (!accueil_.Apres(accueil_.dialogues_.Question("Gros fichier !", "Voulez-vous créer les fichiers mensuels ?")))
      return false;
    accueil_.fenetre_.Montre(Controle::LabelPartie, true);
    accueil_.fenetre_.Montre(Controle::ChampPartie, true);
    accueil_.fenetre_.Ecrit(Controle::ChampPartie, "m01");
    return true;
  }

 private:
  ComportementAccueil& accueil_;
};

void EcritSurErreurStandard(std::string_view ligne) {
  std::fwrite(ligne.data(), 1, ligne.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

ComportementAccueil::ComportementAccueil(Fenetre& fenetre, Dialogues& dialogues, ParametresAccueil parametres)
    : fenetre_(fenetre), dialogues_(dialogues), parametres_(std::move(parametres)) {
  FormCreate();
}

void ComportementAccueil::FormCreate() {
  dossierOuverture_ = DossierOuvertureInitial(parametres_.dossierProgramme, parametres_.dossierDocuments,
                                              parametres_.dossierMaison, parametres_.dossiersSysteme);
  contexte_.DossierTablesInstallees = TrouveTablesInstallees(parametres_.dossierProgramme);
  tables_.reset();
}

void ComportementAccueil::AfficheAide(std::optional<Controle> sousLaSouris) {
  if (enCours_) return;  // the hint stays as it was while a run keeps the program busy
  const std::string_view aide = sousLaSouris ? AideDe(*sousLaSouris) : std::string_view();
  if (aide == aide_) return;
  aide_ = aide;
  fenetre_.Ecrit(Controle::PanneauAide, aide);
}

void ComportementAccueil::BoutonOuvreClick() {
  // Ouvre is disabled during a run; a click already on its way must not
  // change the Contexte under the running loop.
  if (enCours_) return;
  Protege([this] { OuvreFichier(); });
}

void ComportementAccueil::BoutonTraiteClick() {
  if (enCours_) return;
  Protege([this] { LanceTraitement(); });
  if (quitteDemandee_ && !termine_) Termine(0);
}

void ComportementAccueil::BoutonQuiteClick() {
  if (termine_) return;
  if (enCours_)
    quitteDemandee_ = true;  // the run ends first and shows its outcome
  else
    Termine(0);
}

void ComportementAccueil::FermetureDemandee() { BoutonQuiteClick(); }

// Ended at once: a dialog open closes, and the action that opened it stops
// there (Apres); a run stops before its next record, since the run asks
// whether the program is ending before each (Suivi::ArretDemande).
void ComportementAccueil::ArretDemande(int signal) { Termine(StatutArret(signal)); }

void ComportementAccueil::AjouteErreur(std::string_view ligne) { erreurs_.Ajoute(ligne); }

void ComportementAccueil::OuvreFichier() {
  if (const std::optional<std::string> chemin = Apres(dialogues_.ChoisitFichier(dossierOuverture_))) {
    fenetre_.Montre(Controle::LabelPartie, false);
    fenetre_.Montre(Controle::ChampPartie, false);
    fenetre_.Ecrit(Controle::ChampPartie, "");
    VideErreurs();
    RangeCommentaire();
    dossierOuverture_ = DecoupeChemin(*chemin).dossier;
    Questions questions(*this);
    OuvreFichierDeces(contexte_, *chemin, questions);
  }
  VideErreurs();
  fenetre_.Montre(Controle::BoutonTraite, true);
}

void ComportementAccueil::LanceTraitement() {
  // Shown after a cancelled first open step, or again after a run: the run
  // closed both files and needs a new open step.
  if (!contexte_.PretATraiter()) {
    dialogues_.Message(Icone::Information, kAideFenetre, "Choisissez d'abord un fichier avec le bouton Ouvre.");
    return;
  }
  // Ouvre stays off while the run uses the Contexte.
  enCours_ = true;
  fenetre_.Active(Controle::BoutonOuvre, false);
  auto fin = [this] {
    enCours_ = false;
    fenetre_.Active(Controle::BoutonOuvre, true);
  };
  Suivi suivi(*this);
  try {
    Traite(contexte_, tables_, suivi);
  } catch (const TraitementInterrompu& e) {
    // Stopped because the program is ending: the lines on disk are whole,
    // the output incomplete, and nothing more is shown.
    fin();
    parametres_.journal(e.what());
    return;
  } catch (...) {
    suivi.MontreLigne();
    RemplitCommentaire();
    fin();
    throw;
  }
  fin();
}

void ComportementAccueil::Protege(const std::function<void()>& action) {
  if (termine_) return;
  try {
    action();
  } catch (const FinPendantDialogue&) {
  } catch (const ErreurFatale& e) {
    ArretFatal(e.what());
  } catch (const std::bad_alloc&) {
    dialogues_.Message(Icone::Erreur, parametres_.nomProgramme, TexteErreurSysteme(ENOMEM) + ".");
  } catch (const std::exception& e) {
    dialogues_.Message(Icone::Erreur, parametres_.nomProgramme, e.what());
  } catch (...) {
    dialogues_.Message(Icone::Erreur, parametres_.nomProgramme, "Erreur inconnue.");
  }
}

void ComportementAccueil::ArretFatal(std::string_view texte) {
  contexte_.Entree.Ferme();
  contexte_.Sortie = EcrivainTexte();
  contexte_.RelacheVerrous();
  dialogues_.Message(Icone::Erreur, "Attention !", texte);
  Termine(kSortieFatale);
}

// The first end asked is the program's: a stop during the fatal message
// ends it with the stop's status.
void ComportementAccueil::Termine(int statut) {
  if (termine_) return;
  termine_ = true;
  fenetre_.Termine(statut);
}

// A box with no line in it is hidden: left on screen after a run with
// errors, it would cover the logo and the labels with nothing.
void ComportementAccueil::VideErreurs() {
  erreurs_.Vide();
  fenetre_.Ecrit(Controle::Commentaire, "");
  fenetre_.Montre(Controle::Commentaire, false);
}

void ComportementAccueil::RangeCommentaire() {
  fenetre_.Montre(Controle::Commentaire, false);
  fenetre_.Place(Controle::Commentaire, kCommentaireReplie);
}

void ComportementAccueil::RemplitCommentaire() {
  const std::string texte = erreurs_.Texte();
  if (texte.empty()) fenetre_.Ecrit(Controle::Commentaire, "");
  for (std::size_t debut = 0; debut < texte.size() && !termine_;) {
    const std::size_t finLigne = texte.find('\n', std::min(debut + kMorceauErreurs, texte.size()));
    const std::size_t fin = finLigne == std::string::npos ? texte.size() : finLigne + 1;
    const std::string_view morceau = std::string_view(texte).substr(debut, fin - debut);
    if (debut == 0)
      fenetre_.Ecrit(Controle::Commentaire, morceau);
    else
      fenetre_.Ajoute(Controle::Commentaire, morceau);
    fenetre_.TraiteEvenements();
    debut = fin;
  }
}

// From one error line on, the box shows them, 12 pixels a line up to nine:
// a single line is never left hidden. The box takes its size before its
// lines, which a toolkit then lays out once, at the width they are read at;
// a click made while they go in is handled before the message, not lost.
void ComportementAccueil::MontreIssue(std::int64_t nbErreurs) {
  if (nbErreurs > 0) {
    const int hauteur = nbErreurs < 10 ? kHauteurLigneErreur * static_cast<int>(nbErreurs) : kHauteurMaxErreurs;
    fenetre_.Place(Controle::Commentaire, {0, 0, kLargeurErreurs, hauteur});
  }
  RemplitCommentaire();
  if (termine_) return;  // stopped meanwhile: the program ends without its outcome
  if (nbErreurs == 0) {
    dialogues_.Message(Icone::Information, "Bravo !", "Transfert terminé !");
    return;
  }
  fenetre_.Montre(Controle::Commentaire, true);
  dialogues_.Message(Icone::Information, "Erreurs !", "Copiez les résultats !");
}

}  // namespace obitrans
