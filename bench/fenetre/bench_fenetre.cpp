// A deaths file converted through the window (open step and run, on the
// offscreen platform, the dialogs answered at once) against the same file
// converted by obitrans-cli. Target: the window within 1.3 x obitrans-cli in
// processor time, which a busy machine disturbs far less than the wall-clock
// time printed beside it.
//
//   bench_fenetre DOSSIER [ESSAIS]
//
// DOSSIER holds deces-2019.csv and the four tables (bench/genere_deces.py
// makes them); each time is the best of ESSAIS runs (3 by default). The
// outputs are written into DOSSIER and replaced at each run.
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "chemins.h"
#include "demarrage.h"
#include "depart_par_dpt.h"

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

constexpr double kCible = 1.3;

// The answers a user gives for a whole year: this file, no department, no
// monthly split; messages are closed at once.
class ReponsesImmediates : public obitrans::Dialogues {
 public:
  explicit ReponsesImmediates(std::string fichier) : fichier_(std::move(fichier)) {}
  std::optional<std::string> ChoisitFichier(std::string_view) override { return fichier_; }
  std::optional<std::string> DemandeTexte(const obitrans::Saisie&) override { return std::nullopt; }
  bool Question(std::string_view, std::string_view) override { return false; }
  void Message(obitrans::Icone, std::string_view titre, std::string_view texte) override {
    if (titre == "Bravo !" || titre == "Erreurs !") return;
    std::cerr << "window: " << titre << " : " << texte << '\n';
    std::exit(EXIT_FAILURE);
  }

 private:
  std::string fichier_;
};

void EffaceSorties(const fs::path& dossier) {
  for (const fs::directory_entry& entree : fs::directory_iterator(dossier))
    if (entree.path().filename().string().starts_with("4-EXPORT_BASE1_PARTIE4_")) fs::remove(entree.path());
}

struct Mesure {
  double horloge = 1e9;    // wall-clock seconds
  double processeur = 1e9;  // user and system seconds

  void GardeMeilleure(const Mesure& autre) {
    horloge = std::min(horloge, autre.horloge);
    processeur = std::min(processeur, autre.processeur);
  }
};

double Processeur(int qui) {
  rusage usage{};
  getrusage(qui, &usage);
  auto secondes = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return secondes(usage.ru_utime) + secondes(usage.ru_stime);
}

// Times `action`, with the processor time of `qui` (RUSAGE_SELF or RUSAGE_CHILDREN).
template <typename Action>
Mesure Chronometre(int qui, Action action) {
  const double processeurAvant = Processeur(qui);
  const auto debut = Horloge::now();
  action();
  return {std::chrono::duration<double>(Horloge::now() - debut).count(), Processeur(qui) - processeurAvant};
}

Mesure ParLigneDeCommande(const fs::path& fichier) {
  const std::string commande = "\"" OBITRANS_CLI "\" \"" + fichier.string() + "\" > /dev/null 2> /dev/null";
  return Chronometre(RUSAGE_CHILDREN, [&] {
    if (std::system(commande.c_str()) != 0) {
      std::cerr << "obitrans-cli failed on " << fichier << '\n';
      std::exit(EXIT_FAILURE);
    }
  });
}

// Ouvre then Traite, clicked from the event loop of a shown window.
Mesure ParLaFenetre(const fs::path& fichier) {
  obitrans::TAccueil accueil(std::make_unique<ReponsesImmediates>(obitrans::CheminUtf8(fichier)));
  accueil.show();
  Mesure mesure;
  QTimer::singleShot(0, &accueil, [&] {
    mesure = Chronometre(RUSAGE_SELF, [&] {
      accueil.BoutonOuvre->click();
      accueil.BoutonTraite->click();
    });
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  return mesure;
}

void Affiche(const char* nom, const Mesure& mesure) {
  std::cout << nom << mesure.processeur << " s processor, " << mesure.horloge << " s wall-clock\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  obitrans::PrepareApplication(application);
  if (argc < 2) {
    std::cerr << "usage: bench_fenetre DOSSIER [ESSAIS]\n";
    return 64;
  }
  const fs::path dossier = fs::absolute(argv[1]);
  const fs::path fichier = dossier / "deces-2019.csv";
  const int essais = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  Mesure cli, fenetre;
  for (int essai = 0; essai < essais; ++essai) {
    EffaceSorties(dossier);
    cli.GardeMeilleure(ParLigneDeCommande(fichier));
    EffaceSorties(dossier);
    fenetre.GardeMeilleure(ParLaFenetre(fichier));
  }
  const double rapport = fenetre.processeur / cli.processeur;
  std::cout << "file: " << fichier.string() << " (best of " << essais << ")\n";
  Affiche("obitrans-cli:        ", cli);
  Affiche("window (offscreen):  ", fenetre);
  std::cout << "wall-clock ratio: " << fenetre.horloge / cli.horloge << '\n'
            << "processor ratio (target <= " << kCible << "): " << rapport
            << (rapport <= kCible ? "  ok\n" : "  TOO SLOW\n");
  return rapport <= kCible ? EXIT_SUCCESS : EXIT_FAILURE;
}
