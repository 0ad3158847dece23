#include "traitement.h"

#include "chemins.h"
#include "erreurs.h"
#include "ligne_import.h"
#include "noms_sortie.h"
#include "octets.h"
#include "windows1252.h"

namespace obitrans {

namespace {

// The switch to the next monthly part: a death code below the previous one
// starts a new batch once the part holds enough records. "00000" (place not
// found) and codes from "99000" up never start one.
bool ChangePartie(const Contexte& contexte, std::string_view code, std::string_view precedent,
                  std::int64_t compteurPartie) {
  return contexte.Mensuel && CompareOctets(code, precedent) < 0 && contexte.NbActes / 15 < compteurPartie &&
         CompareOctets(code, "99000") < 0 && CompareOctets(code, "00000") > 0;
}

void OuvrePartie(Contexte& contexte, int partie, RapportTraitement& rapport) {
  contexte.Sortie.Ferme();
  contexte.CheminSortie = CheminPartie(contexte.CheminSortie, contexte.Extension, partie);
  if (!contexte.Sortie.Cree(CheminNatif(contexte.CheminSortie)))
    throw ErreurFichier("Création impossible du fichier « " + CheminUtf8(CheminNatif(contexte.CheminSortie).filename()) +
                        " »");
  rapport.PartieChangee(LabelPartie(contexte.CheminSortie, contexte.Extension));
}

}  // namespace

std::int64_t Traite(Contexte& contexte, std::optional<TablesLieux>& tables, ListeErreurs& erreurs,
                    RapportTraitement& rapport) {
  const std::size_t erreursAvant = erreurs.size();
  try {
    if (!tables) tables = ChargeTables(contexte.Dossier);
    rapport.DebutTraitement();
    LecteurTexte& entree = contexte.Entree;
    const std::string nomOrigine = Utf8VersWindows1252(contexte.NomOrigine);
    const std::string departement = Utf8VersWindows1252(contexte.Departement);
    std::string ligne, propre, sortie, precedent = "00000";
    ActeConverti acte;
    int partie = 1;
    std::int64_t compteurPartie = 1;

    // Read afresh by its name: the file the user sees now, even if it was
    // saved anew since it was counted.
    if (!entree.Ouvre(CheminNatif(contexte.Dossier + contexte.NomOrigine)))
      throw ErreurFichier("Réouverture impossible du fichier « " + contexte.NomOrigine + " »");
    if (contexte.Forme == FormeFichier::PointsVirgules) entree.LitLigne(ligne);  // the header line
    for (std::int64_t numero = 1; numero <= contexte.NbActes; ++numero) {
      rapport.DebutActe(numero);
      if (!entree.LitLigne(ligne)) ligne.clear();  // the file shrank since it was counted
      ConvertitActe(ChampsEnregistrement(contexte.Forme, ligne, propre), numero, *tables, acte, erreurs);
      if (ChangePartie(contexte, acte.codeDeces, precedent, compteurPartie)) {
        OuvrePartie(contexte, ++partie, rapport);
        compteurPartie = 0;
      }
      precedent = acte.codeDeces;
      if (!contexte.FiltreDepartement || acte.deptNaissance == departement || acte.deptDeces == departement) {
        LigneImport(acte, nomOrigine, sortie);
        contexte.Sortie.EcritLigne(sortie);
        rapport.ActeEcrit(numero);
      }
      rapport.EvenementsEnAttente();
      ++compteurPartie;
    }
    rapport.ActesComptes(contexte.NbActes);
    entree.Ferme();
    contexte.Sortie.Ferme();
  } catch (...) {
    contexte.Entree.Ferme();
    contexte.Sortie.Abandonne();
    throw;
  }
  const auto nbErreurs = static_cast<std::int64_t>(erreurs.size() - erreursAvant);
  rapport.FinTraitement(nbErreurs);
  return nbErreurs;
}

}  // namespace obitrans
