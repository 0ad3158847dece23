#include "traitement.h"

#include "acces_fichiers.h"
#include "chemins.h"
#include "emplacement_tables.h"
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

}  // namespace

std::int64_t Traite(Contexte& contexte, std::optional<TablesLieux>& tables, RapportTraitement& rapport) {
  std::int64_t nbErreurs = 0;
  try {
    if (!tables) {
      const EmplacementTables emplacement = ChoisitEmplacementTables(contexte);
      tables = ChargeTables(emplacement.dossier);
      rapport.TablesChargees(emplacement.dossier, emplacement.installees);
    }
    rapport.DebutTraitement();
    LecteurTexte& entree = contexte.Entree;
    const std::string nomOrigine = NomOrigineEnLigne(contexte.NomOrigine);
    const std::string departement = Utf8VersWindows1252(contexte.Departement);
    std::string ligne, propre, sortie, precedent = "00000";
    ActeConverti acte;
    ListeErreurs erreurs;  // those of one record
    int partie = 1;
    std::int64_t compteurPartie = 1;

    // Read afresh by its name: the file the user sees now, even if it was
    // saved anew since it was counted.
    if (!entree.Ouvre(CheminNatif(contexte.Dossier + contexte.NomOrigine)))
      throw ErreurFichier("Réouverture impossible du fichier « " + contexte.NomOrigine + " »");
    if (contexte.Forme == FormeFichier::PointsVirgules) entree.LitLigne(ligne);  // the header line
    for (std::int64_t numero = 1; numero <= contexte.NbActes; ++numero) {
      if (rapport.ArretDemande()) {
        contexte.Sortie.Ferme();
        throw TraitementInterrompu("Conversion interrompue : le fichier « " + NomSortie(contexte) +
                                   " » est incomplet.");
      }
      rapport.DebutActe(numero);
      if (!entree.LitLigne(ligne)) ligne.clear();  // the file shrank since it was counted
      erreurs.clear();
      ConvertitActe(ChampsEnregistrement(contexte.Forme, ligne, propre), numero, *tables, acte, erreurs);
      for (const std::string& erreur : erreurs) rapport.LigneErreur(erreur);
      nbErreurs += static_cast<std::int64_t>(erreurs.size());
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
    contexte.VerrouDeces.reset();
  } catch (...) {
    contexte.Entree.Ferme();
    contexte.Sortie.Abandonne();
    contexte.VerrouDeces.reset();
    throw;
  }
  rapport.FinTraitement(nbErreurs);
  return nbErreurs;
}

}  // namespace obitrans
