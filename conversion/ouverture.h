// The open step without its dialogs: the deaths file opened, recognised and
// counted, the user's answers taken, the first output file created.
#pragma once

#include <string>
#include <string_view>

#include "contexte.h"

namespace obitrans {

// The questions the step asks, at its own moments. The window answers them
// with dialogs, the command line with its options.
class QuestionsOuverture {
 public:
  virtual ~QuestionsOuverture() = default;
  // Whether the records are counted now, a whole read of the file: the
  // window shows their number before the run, and monthly parts need it
  // (their switch depends on it). Without a count NbActes stays
  // kActesNonComptes, the monthly question is not asked, and the run reads
  // to the end of the file.
  virtual bool CompteActes() { return true; }
  // The file is recognised and counted: its name and count can be shown.
  virtual void FichierCompte(const Contexte& contexte) = 0;
  // The department code, as typed (UTF-8); empty for none.
  virtual std::string Departement() = 0;
  // Asked only for files of more than 100 records: monthly part files?
  virtual bool Mensuel() = 0;
};

inline constexpr int kSeuilMensuel = 100;

// Fatal texts when another conversion already holds the files or the folder.
inline constexpr std::string_view kDecesEnCours =
    "ce fichier insee est déjà en cours de conversion ailleurs, arrêt du programme !";
inline constexpr std::string_view kDossierEnCours =
    "une autre conversion écrit déjà dans ce dossier, arrêt du programme !";
inline constexpr std::string_view kSortieEnCours =
    "le fichier de sortie est déjà en cours d'écriture par une autre conversion, arrêt du programme !";
// And when another program keeps it open (Windows).
inline constexpr std::string_view kSortieOuverte =
    "le fichier de sortie est ouvert dans un autre programme : fermez-le, arrêt du programme !";

// Fills `contexte` from the chosen path (UTF-8). Files left open by an
// earlier step are closed first. Throws ErreurFatale with the user's text for
// a file that cannot be opened (also one named in /dev or /proc, whose folder
// is no place for an output), is not a deaths file (its first line is read no
// further than contexte.LongueurMaxLigne), or an output file that
// cannot be created (also for a department holding "/", "\" or NUL, which
// would choose another folder, or whose name leads to the deaths file or a
// reference table), for a file or a folder that another conversion holds,
// and when either cannot be locked; ErreurFichier when reading fails. The
// deaths file and its folder stay locked until the run ends.
void OuvreFichierDeces(Contexte& contexte, std::string_view chemin, QuestionsOuverture& questions);

}  // namespace obitrans
