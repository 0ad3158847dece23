// A deaths file converted through the window (open step and run, on the
// offscreen platform, the dialogs answered at once) against the same file
// converted by obitrans-cli. Target: the window within 1.3 x obitrans-cli.
//
//   bench_fenetre DOSSIER [ESSAIS]
//
// DOSSIER holds deces-2019.csv and the four tables (bench/genere_deces.py
// makes them); each time is the best of ESSAIS runs (3 by default). The
// outputs are written into DOSSIER and replaced at each run.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "depart_par_dpt.h"

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

constexpr double kCible = 1.3;

// The answers a user gives for a whole year: this file, no department, no
// monthly split; messages are closed at once.
class ReponsesImmediates : public obitrans::Dialogues {
 public:
  explicit ReponsesImmediates(QString fichier) : fichier_(std::move(fichier)) {}
  std::optional<QString> ChoisitFichier() override { return fichier_; }
  QString DemandeDepartement() override { return {}; }
  bool DemandeMensuel() override { return false; }
  void Message(QMessageBox::Icon, const QString& titre, const QString& texte) override {
    if (titre == "Bravo !" || titre == "Erreurs !") return;
    std::cerr << "window: " << titre.toStdString() << " : " << texte.toStdString() << '\n';
    std::exit(EXIT_FAILURE);
  }

 private:
  QString fichier_;
};

void EffaceSorties(const fs::path& dossier) {
  for (const fs::directory_entry& entree : fs::directory_iterator(dossier))
    if (entree.path().filename().string().starts_with("4-EXPORT_BASE1_PARTIE4_")) fs::remove(entree.path());
}

double Secondes(Horloge::duration duree) { return std::chrono::duration<double>(duree).count(); }

double ParLigneDeCommande(const fs::path& fichier) {
  const std::string commande = "\"" OBITRANS_CLI "\" \"" + fichier.string() + "\" > /dev/null 2> /dev/null";
  const auto debut = Horloge::now();
  if (std::system(commande.c_str()) != 0) {
    std::cerr << "obitrans-cli failed on " << fichier << '\n';
    std::exit(EXIT_FAILURE);
  }
  return Secondes(Horloge::now() - debut);
}

// Ouvre then Traite, clicked from the event loop of a shown window.
double ParLaFenetre(const fs::path& fichier) {
  obitrans::TAccueil accueil(std::make_unique<ReponsesImmediates>(QString::fromStdString(fichier.string())));
  accueil.show();
  Horloge::duration duree{};
  QTimer::singleShot(0, &accueil, [&] {
    const auto debut = Horloge::now();
    accueil.BoutonOuvreClick();
    accueil.BoutonTraiteClick();
    duree = Horloge::now() - debut;
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  return Secondes(duree);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 2) {
    std::cerr << "usage: bench_fenetre DOSSIER [ESSAIS]\n";
    return 64;
  }
  const fs::path dossier = fs::absolute(argv[1]);
  const fs::path fichier = dossier / "deces-2019.csv";
  const int essais = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  double cli = 1e9, fenetre = 1e9;
  for (int essai = 0; essai < essais; ++essai) {
    EffaceSorties(dossier);
    cli = std::min(cli, ParLigneDeCommande(fichier));
    EffaceSorties(dossier);
    fenetre = std::min(fenetre, ParLaFenetre(fichier));
  }
  const double rapport = fenetre / cli;
  std::cout << "file: " << fichier.string() << " (best of " << essais << ")\n"
            << "obitrans-cli:        " << cli << " s\n"
            << "window (offscreen):  " << fenetre << " s\n"
            << "ratio (target <= " << kCible << "): " << rapport << (rapport <= kCible ? "  ok\n" : "  TOO SLOW\n");
  return rapport <= kCible ? EXIT_SUCCESS : EXIT_FAILURE;
}
