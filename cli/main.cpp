// obitrans-cli: converts deaths files without a window, for batch work.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "convertisseur.h"
#include "signaux.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
  obitrans::OptionsConvertisseur options;
  CLI::App app("Convertit les fichiers annuels de décès de l'INSEE en lignes d'import, sans fenêtre.",
               "obitrans-cli");
  app.add_option("--departement", options.departement,
                 "N'écrit que les décès nés ou morts dans ce département (code tel quel)");
  app.add_flag("--mensuel", options.mensuel, "Écrit un fichier par mois (fichiers de plus de 100 actes)");
  app.add_option("--tables", options.tables,
                 "Lit les quatre tables de référence dans ce dossier plutôt qu'à côté de chaque fichier");
  app.add_option("FICHIER", options.fichiers, "Fichiers décès de l'INSEE")->required();
  app.set_version_flag("--version", std::string("obitrans-cli ") + OBITRANS_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : obitrans::kErreurUsage;
  }
  options.barreProgression = isatty(fileno(stderr)) != 0;
  obitrans::InstalleSignaux();
  return obitrans::ConvertitFichiers(options, std::cout, std::cerr);
}
