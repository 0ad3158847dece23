#include "traitement.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "atelier.h"
#include "bloc_actes.h"
#include "chemins.h"
#include "emplacement_tables.h"
#include "erreurs.h"
#include "lecture_blocs.h"
#include "noms_sortie.h"
#include "octets.h"
#include "windows1252.h"

namespace obitrans {

namespace {

constexpr std::size_t kTailleBlocs = 1 << 17;
// More threads than this gain nothing: the disk and the writing thread set the pace.
constexpr int kFilsMax = 8;

// The switch to the next monthly part: a death code below the previous one
// starts a new batch once the part holds enough records. "00000" (place not
// found) and codes from "99000" up never start one.
bool ChangePartie(const Contexte& contexte, std::string_view code, std::string_view precedent,
                  std::int64_t compteurPartie) {
  return CompareOctets(code, precedent) < 0 && contexte.NbActes / 15 < compteurPartie &&
         CompareOctets(code, "99000") < 0 && CompareOctets(code, "00000") > 0;
}

std::string NomSortie(const Contexte& contexte) {
  return CheminUtf8(CheminNatif(contexte.CheminSortie).filename());
}

void OuvrePartie(Contexte& contexte, int partie, RapportTraitement& rapport) {
  contexte.Sortie.Ferme();
  contexte.CheminSortie = CheminPartie(contexte.CheminSortie, contexte.Extension, partie);
  switch (contexte.Sortie.Cree(CheminNatif(contexte.CheminSortie))) {
    case Creation::Creee:
      break;
    case Creation::EnCoursAilleurs:
      throw ErreurFichier("Le fichier « " + NomSortie(contexte) + " » est en cours d'écriture par une autre conversion");
    case Creation::OuvertAilleurs:
      throw ErreurFichier("Le fichier « " + NomSortie(contexte) + " » est ouvert dans un autre programme : fermez-le");
    case Creation::Impossible:
      throw ErreurFichier("Création impossible du fichier « " + NomSortie(contexte) + " »");
  }
  rapport.PartieChangee(LabelPartie(contexte.CheminSortie, contexte.Extension));
}

// Field 9 of every line: a line end in the file's name would cut each line.
std::string NomOrigineEnLigne(std::string_view nomOrigine) {
  std::string nom = Utf8VersWindows1252(nomOrigine);
  for (char& c : nom)
    if (c == '\r' || c == '\n') c = '?';
  return nom;
}

int NombreFils(const Contexte& contexte) {
  const int fils = contexte.FilsTraitement > 0 ? contexte.FilsTraitement
                                               : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(fils, 1, kFilsMax);
}

// What happens in record order, in the calling thread, once a block is
// converted: the reports, the stop requests, the monthly switch, the writes.
class Deroulement {
 public:
  Deroulement(Contexte& contexte, RapportTraitement& rapport) : contexte_(contexte), rapport_(rapport) {}

  // The next block, and how far the reading has gone.
  bool Lit(LectureBlocs& lecture, BlocActes& bloc) {
    const bool lu = lecture.Remplit(bloc);
    rapport_.OctetsLus(contexte_.Entree.OctetsLus(), contexte_.Entree.Taille());
    return lu;
  }

  // Between two blocks, while the reading goes on: nothing waits to be written.
  void VerifieArret() {
    if (rapport_.ArretDemande()) Interrompt();
  }

  void Rejoue(const BlocActes& bloc) {
    if (bloc.echec) std::rethrow_exception(bloc.echec);
    std::size_t enAttente = 0, finPrecedent = 0, erreur = 0;
    for (std::size_t k = 0; k < bloc.actes.size(); ++k) {
      const BlocActes::Acte& acte = bloc.actes[k];
      const std::int64_t numero = bloc.premier + static_cast<std::int64_t>(k);
      if (rapport_.ArretDemande()) {
        contexte_.Sortie.EcritLignes(bloc.Sortie(enAttente, finPrecedent));
        Interrompt();
      }
      rapport_.DebutActe(numero);
      for (; erreur < acte.finErreurs; ++erreur) rapport_.LigneErreur(bloc.erreurs[erreur]);
      // A line too long to be read tells nothing of where the batch stands:
      // it starts no part and leaves the previous code as it was.
      if (contexte_.Mensuel && !acte.tropLongue) {
        const std::string_view code = bloc.Code(k);
        if (ChangePartie(contexte_, code, precedent_, compteurPartie_)) {
          contexte_.Sortie.EcritLignes(bloc.Sortie(enAttente, finPrecedent));
          enAttente = finPrecedent;
          OuvrePartie(contexte_, ++partie_, rapport_);
          compteurPartie_ = 0;
        }
        precedent_.assign(code);
      }
      if (acte.ecrit) rapport_.ActeEcrit(numero);
      rapport_.EvenementsEnAttente();
      ++compteurPartie_;
      finPrecedent = acte.finSortie;
    }
    nbErreurs_ += static_cast<std::int64_t>(bloc.erreurs.size());
    contexte_.Sortie.EcritLignes(bloc.Sortie(enAttente, finPrecedent));
  }

  std::int64_t NbErreurs() const { return nbErreurs_; }

 private:
  [[noreturn]] void Interrompt() {
    contexte_.Sortie.Ferme();
    throw TraitementInterrompu("Conversion interrompue : le fichier « " + NomSortie(contexte_) + " » est incomplet.");
  }

  Contexte& contexte_;
  RapportTraitement& rapport_;
  std::string precedent_ = "00000";
  int partie_ = 1;
  std::int64_t compteurPartie_ = 1;
  std::int64_t nbErreurs_ = 0;
};

// Every block converted in the calling thread: the one-thread run.
void ConvertitSeul(LectureBlocs& lecture, ConvertisseurBlocs convertisseur, Deroulement& deroulement) {
  BlocActes bloc;
  while (deroulement.Lit(lecture, bloc)) {
    convertisseur.Convertit(bloc);
    deroulement.Rejoue(bloc);
  }
}

// Blocks converted by `fils` threads, the calling thread among them, which
// also reads the next blocks and writes the finished ones in order: at most
// 2 x fils + 1 blocks in memory.
void ConvertitEnParallele(LectureBlocs& lecture, int fils, FormeFichier forme, const ReglesActes& regles,
                          Deroulement& deroulement) {
  std::vector<BlocActes> blocs;
  // One thread fewer than `fils` in the workshop: the calling thread is the
  // last, converting blocks while it waits and writing what it converted
  // while it is still in its own caches.
  Atelier atelier(fils - 1, forme, regles);  // stopped before the blocks go
  // Blocks for the threads the system gave, which may be fewer.
  blocs.resize(static_cast<std::size_t>(2 * (atelier.Fils() + 1) + 1));
  std::vector<BlocActes*> libres;
  for (BlocActes& bloc : blocs) libres.push_back(&bloc);
  std::deque<BlocActes*> enCours;
  ConvertisseurBlocs aide(forme, regles);
  bool toutLu = false;
  for (;;) {
    while (!toutLu && !libres.empty()) {
      if (!deroulement.Lit(lecture, *libres.back())) {
        toutLu = true;
        break;
      }
      atelier.Confie(*libres.back());
      enCours.push_back(libres.back());
      libres.pop_back();
    }
    if (enCours.empty()) return;
    BlocActes& bloc = *enCours.front();
    enCours.pop_front();
    atelier.Attends(bloc, aide);
    deroulement.Rejoue(bloc);
    libres.push_back(&bloc);
  }
}

}  // namespace

std::int64_t Traite(Contexte& contexte, std::optional<TablesLieux>& tables, RapportTraitement& rapport) {
  std::int64_t nbErreurs = 0;
  try {
    Deroulement deroulement(contexte, rapport);
    const VerifieArret verifie = [&deroulement] { deroulement.VerifieArret(); };
    // The tables this deaths file designates: read again unless those in
    // memory come from there and the folder stands as it did.
    const EmplacementTables emplacement = ChoisitEmplacementTables(contexte);
    if (!tables || tables->etat != EtatDe(emplacement.dossier)) {
      tables.reset();  // nothing half-loaded stays if reading fails
      tables = ChargeTables(emplacement.dossier, {contexte.LongueurMaxLigne, verifie});
    }
    rapport.TablesChargees(emplacement.dossier, emplacement.installees);
    rapport.DebutTraitement();
    // The tables' lines left out come first: every place below was found without them.
    for (const std::string& ligne : tables->avertissements) rapport.LigneErreur(ligne);
    LecteurTexte& entree = contexte.Entree;
    const std::string nomOrigine = NomOrigineEnLigne(contexte.NomOrigine);
    const std::string departement = Utf8VersWindows1252(contexte.Departement);
    const ReglesActes regles{*tables, nomOrigine, contexte.FiltreDepartement, departement, contexte.Mensuel,
                             contexte.LongueurMaxLigne};

    // Read afresh by its name: the file the user sees now, even if it was
    // saved anew since it was counted.
    if (!entree.Ouvre(CheminNatif(contexte.Dossier + contexte.NomOrigine), contexte.LongueurMaxLigne))
      throw ErreurFichier("Réouverture impossible du fichier « " + contexte.NomOrigine + " »");
    if (contexte.Forme == FormeFichier::PointsVirgules) {
      std::string entete;
      if (entree.LitLigne(entete) == LecteurTexte::Lecture::TropLongue) entree.PasseLigne(verifie);
    }
    LectureBlocs lecture(entree, contexte.NbActes, contexte.TailleBlocs > 0 ? contexte.TailleBlocs : kTailleBlocs,
                         verifie);
    const int fils = NombreFils(contexte);
    if (fils == 1)
      ConvertitSeul(lecture, ConvertisseurBlocs(contexte.Forme, regles), deroulement);
    else
      ConvertitEnParallele(lecture, fils, contexte.Forme, regles, deroulement);
    nbErreurs = deroulement.NbErreurs() + static_cast<std::int64_t>(tables->avertissements.size());
    if (contexte.NbActes == kActesNonComptes) contexte.NbActes = lecture.Lues();

    rapport.ActesComptes(contexte.NbActes);
    entree.Ferme();
    contexte.Sortie.Ferme();
    contexte.RelacheVerrous();
  } catch (...) {
    contexte.Entree.Ferme();
    contexte.Sortie.Abandonne();
    contexte.RelacheVerrous();
    throw;
  }
  rapport.FinTraitement(nbErreurs);
  return nbErreurs;
}

}  // namespace obitrans
