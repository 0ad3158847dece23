// obitrans-cli: converts deaths files without a window, for batch work.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "console.h"
#include "convertisseur.h"
#include "francais.h"
#include "signaux.h"

namespace {

// Turns the command line into one OptionsConvertisseur and hands it to ConvertitFichiers, whose
// status becomes the program's. Each option is bound to a field of `options`, so parsing fills the
// fields directly and an absent option keeps its default. The console object comes first and lives
// until the return, so that help, usage errors and the run's messages all pass through it.
int Lance(std::vector<std::string> arguments) {
  const obitrans::ConsoleUtf8 console;
  const int largeur = obitrans::LargeurConsole();
  obitrans::OptionsConvertisseur options;
  CLI::App app("Convertit les fichiers annuels de décès de l'INSEE en lignes d'import, sans fenêtre.",
               "obitrans-cli");
  obitrans::ParleFrancais(app, largeur);
  app.allow_windows_style_options(false);  // "/x.csv" is a file, also on Windows
  app.add_option("--departement", options.departement,
                 "N'écrit que les décès nés ou morts dans ce département (code tel quel)")
      ->type_name("CODE");
  app.add_flag("--mensuel", options.mensuel, "Écrit un fichier par mois (fichiers de plus de 100 actes)");
  app.add_option("--tables", options.tables,
                 "Lit les quatre tables de référence dans ce dossier plutôt qu'à côté de chaque fichier")
      ->type_name("DOSSIER")
      ->check(obitrans::NonVide());
  // Hidden: the benchmarks time one thread against all of them.
  app.add_option("--fils", options.fils, "")
      ->type_name("NOMBRE")
      ->group(std::string(obitrans::kOptionsCachees))
      ->check(obitrans::NombreEntre(1, 64));
  app.add_option("FICHIER", options.fichiers, "Fichiers décès de l'INSEE")->required();
  app.set_version_flag("--version", std::string("obitrans-cli ") + OBITRANS_VERSION,
                       "Affiche la version et s'arrête");
  try {
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them last first
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    // Requests for help or the version arrive here as exceptions too: exit prints their text and
    // gives 0. CLI11's various codes for usage errors all become 64, distinct from 1 and 2, which
    // report a failed run.
    const int code = app.exit(e);
    return code == 0 ? 0 : obitrans::kErreurUsage;
  }
  options.barreProgression = obitrans::ErreurSurConsole();
  options.erreursSurConsole = obitrans::SortieSurConsole();
  options.largeurConsole = largeur;
  // Must precede the run: ConvertitFichiers checks SignalArret before each file, and that stays 0
  // until these handlers are in place.
  obitrans::InstalleSignaux();
  return obitrans::ConvertitFichiers(options, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return Lance(obitrans::ArgumentsUtf8(argc, argv)); }
#else
int main(int argc, char** argv) { return Lance(obitrans::ArgumentsUtf8(argc, argv)); }
#endif
