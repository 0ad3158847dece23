// Why the system refused a file operation, in French: the window and the
// command line give the same words for the same cause, whatever language
// the system speaks.
#pragma once

#include <string>

namespace obitrans {

// The text for an errno value ("Disque plein", "Fichier trop gros"); the
// system's own text for a cause outside the table, and "Erreur
// d'entrée-sortie" for 0 (a call that failed without saying why).
std::string TexteErreurSysteme(int numero);

// The cause of the C library call that just failed, from errno. On Windows
// the C runtime has no errno for some of the system's codes (a file too
// large gives EINVAL, a faulty disk EACCES, a write refused EBADF): there
// the system's own code behind it, which the C runtime keeps in _doserrno,
// tells them apart.
std::string CauseDerniereErreur();

}  // namespace obitrans
