// What the open step leaves for the run.
#pragma once

#include <cstdint>
#include <string>

#include "acte.h"
#include "fichier_texte.h"
#include "verrou_dossier.h"

namespace obitrans {

inline constexpr std::int64_t kActesNonComptes = -1;

struct Contexte {
  std::string Dossier;       // folder of the deaths file, UTF-8, ending with the separator
  std::string NomOrigine;    // the deaths file's name as opened, UTF-8
  std::string NomFichier;    // the same, with "-m01" before the extension in monthly mode
  std::string Extension;     // extension of NomOrigine with its dot (monthly mode only)
  std::string CheminSortie;  // full path of the current output file, UTF-8
  std::string Departement;   // as typed, normalised (DepartementNormalise), UTF-8, possibly empty
  bool FiltreDepartement = false;
  bool Mensuel = false;
  FormeFichier Forme = FormeFichier::PointsVirgules;
  // Record lines: after the header line, or all in the fixed-width form;
  // kActesNonComptes when the open step was asked not to count them: the run
  // then reads to the end of the file, and sets the number it read.
  std::int64_t NbActes = 0;
  LecteurTexte Entree;       // the deaths file, at its start
  EcrivainTexte Sortie;      // the first output file
  // Set by the front-end, not by the open step (UTF-8, ending with the
  // separator, empty when unknown): the tables shipped with the program,
  // read when none of the four lies beside the deaths file; and a folder to
  // read them from in any case (obitrans-cli --tables).
  std::string DossierTablesInstallees;
  std::string DossierTablesImpose;
  // How the run spreads its work, also set by the front-end: threads that
  // convert (0: one a processor core; 1: all in the calling thread), the
  // bytes read a block (0: the usual size; tests make it tiny), and the
  // longest line read, in the deaths file and the tables (tests make it short).
  int FilsTraitement = 0;
  std::size_t TailleBlocs = 0;
  std::size_t LongueurMaxLigne = kLongueurMaxLigne;
  // The deaths file and the output folder held locked from the open step to
  // the end of the run, so that a second run on the file, or into the
  // folder, is refused.
  FichierC VerrouDeces;
  VerrouDossier VerrouSorties;

  // Both files open: what a run needs.
  bool PretATraiter() const { return Entree.EstOuvert() && Sortie.EstOuvert(); }
  // The run is over, or will not happen: others may convert the file and
  // write into the folder.
  void RelacheVerrous() {
    VerrouDeces.reset();
    VerrouSorties.Relache();
  }
};

}  // namespace obitrans
