#include "ouverture.h"

#include "acte.h"
#include "chemins.h"
#include "erreurs.h"
#include "noms_sortie.h"

namespace obitrans {

namespace {

// The department becomes part of a file name: it must not lead elsewhere.
bool DepartementSur(std::string_view departement) {
  return departement.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

void OuvreFichierDeces(Contexte& contexte, std::string_view chemin, QuestionsOuverture& questions) {
  contexte.Entree.Ferme();
  contexte.Sortie = EcrivainTexte();  // an earlier, unconverted output file stays, empty

  const CheminDecoupe decoupe = DecoupeChemin(chemin);
  contexte.Dossier = decoupe.dossier;
  contexte.NomOrigine = decoupe.nom;
  contexte.NomFichier = decoupe.nom;
  contexte.NbActes = 0;

  LecteurTexte& entree = contexte.Entree;
  if (!entree.Ouvre(CheminNatif(contexte.Dossier + contexte.NomOrigine)))
    throw ErreurFatale("impossible d'ouvrir ce fichier insee, arrêt du programme !");
  try {
    std::string premiere;
    entree.LitLigne(premiere);
    const std::optional<FormeFichier> forme = FormeDeces(premiere);
    if (!forme) throw ErreurFatale("Ce n'est pas un fichier décès de l'INSEE!");
    contexte.Forme = *forme;
    // The fixed-width form has no header line: its first line is record 1.
    contexte.NbActes = entree.CompteLignes() + (*forme == FormeFichier::LargeurFixe ? 1 : 0);
    entree.Rembobine();
  } catch (...) {
    entree.Ferme();  // no run may start on a file that was not recognised and counted
    throw;
  }
  questions.FichierCompte(contexte);

  contexte.Departement = questions.Departement();
  contexte.FiltreDepartement = !contexte.Departement.empty();
  contexte.Mensuel = false;
  if (contexte.NbActes > kSeuilMensuel && questions.Mensuel()) {
    contexte.Mensuel = true;
    contexte.Extension = ExtensionDe(contexte.NomFichier);
    contexte.NomFichier = NomPremierMois(contexte.NomFichier);
  }
  contexte.CheminSortie = CheminSortieInitial(contexte.Dossier, contexte.Departement, contexte.NomFichier);

  if (!DepartementSur(contexte.Departement) || !contexte.Sortie.Cree(CheminNatif(contexte.CheminSortie))) {
    entree.Ferme();
    throw ErreurFatale("création du fichier de sortie imosible, arrêt du programme !");
  }
}

}  // namespace obitrans
