#include "ouverture.h"

#include "acces_fichiers.h"
#include "acte.h"
#include "chemins.h"
#include "erreurs.h"
#include "messages_systeme.h"
#include "noms_sortie.h"
#include "tables_lieux.h"

namespace obitrans {

namespace fs = std::filesystem;

namespace {

// The department becomes part of a file name: it must not lead elsewhere. On
// Windows, "a:b" would write into a hidden stream "b" of the file "a".
bool DepartementSur(std::string_view departement) {
#ifdef _WIN32
  constexpr std::string_view kInterdits("/\\\0:", 4);
#else
  constexpr std::string_view kInterdits("/\\\0", 3);
#endif
  return departement.find_first_of(kInterdits) == std::string_view::npos;
}

// The system's own folders of devices and processes (as root, /dev/stdin is
// a file that opens, and its output would be written in /dev). Their links
// followed: a folder that leads there is one of them.
bool DossierSysteme(const std::string& dossier) {
#ifdef _WIN32
  (void)dossier;
  return false;
#else
  std::error_code ignore;
  const std::string reel = (fs::weakly_canonical(CheminNatif(dossier), ignore) / "").string();
  for (std::string_view systeme : {"/dev/", "/proc/", "/sys/"})
    if (reel.starts_with(systeme)) return true;
  return false;
#endif
}

// The deaths file and its folder locked for this run, or the fatal that
// says why not.
void VerrouilleDecesEtDossier(Contexte& contexte, const fs::path& cheminDeces) {
  contexte.VerrouDeces.reset(OuvreFichierLecture(cheminDeces));
  if (!contexte.VerrouDeces)
    throw ErreurFatale("verrouillage impossible de ce fichier insee : " + CauseDerniereErreur() +
                       ", arrêt du programme !");
  if (Verrouille(contexte.VerrouDeces.get()) == Verrouillage::TenuAilleurs)
    throw ErreurFatale(std::string(kDecesEnCours));
  switch (contexte.VerrouSorties.Prends(CheminNatif(contexte.Dossier))) {
    case Verrouillage::Pris:
      return;
    case Verrouillage::TenuAilleurs:
      throw ErreurFatale(std::string(kDossierEnCours));
    case Verrouillage::Impossible:
      throw ErreurFatale("verrouillage impossible de ce dossier : " + CauseDerniereErreur() + ", arrêt du programme !");
  }
}

// An output name that already leads to the deaths file or to a reference
// table beside it (through a link or as another name of it): the run would
// replace what it reads.
bool EstUneEntree(const Contexte& contexte, const fs::path& sortie) {
  if (MemeFichier(sortie, CheminNatif(contexte.Dossier + contexte.NomOrigine))) return true;
  for (std::string_view table : kFichiersTables)
    if (MemeFichier(sortie, CheminNatif(contexte.Dossier + std::string(table)))) return true;
  return false;
}

}  // namespace

void OuvreFichierDeces(Contexte& contexte, std::string_view chemin, QuestionsOuverture& questions) {
  contexte.Entree.Ferme();
  contexte.Sortie = EcrivainTexte();  // an earlier, unconverted output file stays, empty
  contexte.RelacheVerrous();

  const CheminDecoupe decoupe = DecoupeChemin(chemin);
  contexte.Dossier = decoupe.dossier;
  contexte.NomOrigine = decoupe.nom;
  contexte.NomFichier = decoupe.nom;
  contexte.NbActes = 0;

  LecteurTexte& entree = contexte.Entree;
  const fs::path cheminDeces = CheminNatif(contexte.Dossier + contexte.NomOrigine);
  if (DossierSysteme(contexte.Dossier) || !entree.Ouvre(cheminDeces, contexte.LongueurMaxLigne))
    throw ErreurFatale("impossible d'ouvrir ce fichier insee, arrêt du programme !");
  try {
    VerrouilleDecesEtDossier(contexte, cheminDeces);
  } catch (...) {
    entree.Ferme();
    contexte.RelacheVerrous();
    throw;
  }
  try {
    // No header line is that long: a first line too long to be read is not one.
    std::string premiere;
    const bool lue = entree.LitLigne(premiere) != LecteurTexte::Lecture::TropLongue;
    const std::optional<FormeFichier> forme = lue ? FormeDeces(premiere) : std::nullopt;
    if (!forme) throw ErreurFatale("Ce n'est pas un fichier décès de l'INSEE!");
    contexte.Forme = *forme;
    // The fixed-width form has no header line: its first line is record 1.
    contexte.NbActes = !questions.CompteActes()
                           ? kActesNonComptes
                           : entree.CompteLignes() + (*forme == FormeFichier::LargeurFixe ? 1 : 0);
    entree.Rembobine();
  } catch (...) {
    entree.Ferme();  // no run may start on a file that was not recognised and counted
    contexte.RelacheVerrous();
    throw;
  }
  questions.FichierCompte(contexte);

  contexte.Departement = DepartementNormalise(questions.Departement());
  contexte.FiltreDepartement = !contexte.Departement.empty();
  contexte.Mensuel = false;
  if (contexte.NbActes > kSeuilMensuel && questions.Mensuel()) {
    contexte.Mensuel = true;
    contexte.Extension = ExtensionDe(contexte.NomFichier);
    contexte.NomFichier = NomPremierMois(contexte.NomFichier);
  }
  contexte.CheminSortie = CheminSortieInitial(contexte.Dossier, contexte.Departement, contexte.NomFichier);

  const fs::path cheminSortie = CheminNatif(contexte.CheminSortie);
  const Creation creation = !DepartementSur(contexte.Departement) || EstUneEntree(contexte, cheminSortie)
                                ? Creation::Impossible
                                : contexte.Sortie.Cree(cheminSortie);
  if (creation != Creation::Creee) {
    entree.Ferme();
    contexte.RelacheVerrous();
    switch (creation) {
      case Creation::EnCoursAilleurs:
        throw ErreurFatale(std::string(kSortieEnCours));
      case Creation::OuvertAilleurs:
        throw ErreurFatale(std::string(kSortieOuverte));
      default:
        throw ErreurFatale("création du fichier de sortie imosible, arrêt du programme !");
    }
  }
}

}  // namespace obitrans
