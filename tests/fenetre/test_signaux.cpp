// The window program under SIGINT, SIGTERM and SIGHUP sent from another
// process at random moments of a run, as the command line's signal test
// does: the real window on the offscreen platform converting a large file.
// Whenever the signal comes, the program ends with 128 + the signal, its
// output holds whole import lines only, and standard error names the output
// when, and only when, the run was cut short. Then a signal in a real
// dialog; what a stop does at every other moment is tested in tests/accueil.
#include <gmock/gmock.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "arret_signaux.h"
#include "chemins.h"
#include "fenetre_test.h"
#include "lignes_entieres.h"

extern char** environ;

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;
using Millisecondes = std::chrono::duration<double, std::milli>;

constexpr int kActes = 600'000;
constexpr int kTours = 30;

// fenetre_sous_signaux converting `deces`, standard error into `journal`;
// `quitte`: Quitte clicked after the run.
class FenetreEnCours {
 public:
  FenetreEnCours(const fs::path& deces, const fs::path& journal, bool quitte = false) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string chemin = deces.string();
    char* argv[] = {const_cast<char*>(FENETRE_SOUS_SIGNAUX), const_cast<char*>(chemin.c_str()),
                    quitte ? const_cast<char*>("--quitte") : nullptr, nullptr};
    if (posix_spawn(&enfant_, FENETRE_SOUS_SIGNAUX, &actions, nullptr, argv, environ) != 0) enfant_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~FenetreEnCours() {
    if (enfant_ > 0) {
      kill(enfant_, SIGKILL);
      Attends();
    }
  }
  FenetreEnCours(const FenetreEnCours&) = delete;
  FenetreEnCours& operator=(const FenetreEnCours&) = delete;

  // True once the program has ended; its status is kept for Attends.
  bool Finie() {
    if (enfant_ <= 0) return true;
    if (waitpid(enfant_, &etat_, WNOHANG) != enfant_) return false;
    enfant_ = -1;
    return true;
  }
  void Signale(int signal) const {
    if (enfant_ > 0) kill(enfant_, signal);
  }
  // The exit status; -1 when the program did not exit by itself.
  int Attends() {
    if (enfant_ > 0 && waitpid(enfant_, &etat_, 0) == enfant_) enfant_ = -1;
    return WIFEXITED(etat_) ? WEXITSTATUS(etat_) : -1;
  }

 private:
  pid_t enfant_ = -1;
  int etat_ = 0;
};

std::uintmax_t Taille(const fs::path& chemin) {
  std::error_code erreur;
  const std::uintmax_t taille = fs::file_size(chemin, erreur);
  return erreur ? 0 : taille;
}

// Until the run has written its first lines, or the program has ended.
void AttendsLePremierEcrit(FenetreEnCours& fenetre, const fs::path& sortie) {
  for (const auto limite = Horloge::now() + std::chrono::seconds(30); Horloge::now() < limite;) {
    if (Taille(sortie) > 0 || fenetre.Finie()) return;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

TEST(FenetreSousSignaux, AtAnyMomentOfARunTheProgramEndsWithItsStatusAndWholeLines) {
  DossierTemporaire dossier;
  EcritTables(dossier);
  const fs::path deces = EcritDeces(dossier, kActes);
  const fs::path sortie = dossier.Chemin() / CheminNatif(kSortie);
  const fs::path journal = dossier.Chemin() / "journal.txt";
  const std::string incomplet = "Conversion interrompue : le fichier « " + kSortie + " » est incomplet.";

  // Untouched, to time the run from its first lines to its last: the
  // shortest of three, since a run may go faster than the first one, which
  // also warms the cache, and the program's end after its run is no moment
  // of the run.
  Horloge::duration duree = Horloge::duration::max();
  for (int essai = 0; essai < 3; ++essai) {
    fs::remove(sortie);
    FenetreEnCours fenetre(deces, journal, true);
    AttendsLePremierEcrit(fenetre, sortie);
    const auto debut = Horloge::now();
    auto dernierEcrit = debut;
    for (std::uintmax_t taille = Taille(sortie); !fenetre.Finie();) {
      if (const std::uintmax_t maintenant = Taille(sortie); maintenant != taille) {
        taille = maintenant;
        dernierEcrit = Horloge::now();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(fenetre.Attends(), 0) << LitTout(journal);
    duree = std::min(duree, dernierEcrit - debut);
    std::int64_t lignes = 0;
    ASSERT_TRUE(LignesEntieres(LitTout(sortie), lignes));
    ASSERT_EQ(lignes, kActes);
  }

  std::mt19937 alea(std::random_device{}());
  // Mostly within the run.
  std::uniform_int_distribution<Horloge::rep> attente(0, duree.count() * 3 / 4);
  const int signaux[] = {SIGINT, SIGTERM, SIGHUP};
  int interrompus = 0;
  for (int tour = 0; tour < kTours; ++tour) {
    const int signal = signaux[tour % 3];
    const Horloge::duration delai(attente(alea));
    // The program waits after its run: a late signal finds it idle.
    SCOPED_TRACE(testing::Message() << "round " << tour << ", signal " << signal << " after "
                                    << Millisecondes(delai).count() << " ms");
    fs::remove(sortie);
    FenetreEnCours fenetre(deces, journal);
    AttendsLePremierEcrit(fenetre, sortie);
    std::this_thread::sleep_for(delai);
    fenetre.Signale(signal);
    EXPECT_EQ(fenetre.Attends(), 128 + signal);

    std::int64_t lignes = 0;
    EXPECT_TRUE(LignesEntieres(LitTout(sortie), lignes));
    const std::string erreurs = LitTout(journal);
    const bool ditIncomplet = erreurs.find(incomplet) != std::string::npos;
    EXPECT_EQ(ditIncomplet, lignes < kActes) << lignes << " lines; standard error:\n" << erreurs;
    if (lignes < kActes) ++interrompus;
  }
  std::cout << interrompus << " of " << kTours << " rounds stopped within the run (" << Millisecondes(duree).count()
            << " ms from its first lines to its last)\n";
  EXPECT_GE(interrompus, kTours / 5) << "too few signals fell within the run";
}

// A real signal while a real dialog waits: the dialog goes and the program
// ends with the signal's status. In the file dialog, nothing is opened or
// created; in the outcome, the run's output stays whole.
TEST(FenetreSousSignaux, ASignalInADialogEndsTheProgram) {
  struct Cas {
    const char* dialogue;
    int signal;
    int lignes;  // in the output, -1: no output
  };
  for (const Cas& c : {Cas{"QFileDialog", SIGHUP, -1}, Cas{"QMessageBox", SIGTERM, 3}}) {
    SCOPED_TRACE(c.dialogue);
    DossierTemporaire dossier;
    EcritTables(dossier);
    const fs::path deces = EcritDeces(dossier, 3);
    TAccueil accueil;
    const ArretParSignaux signaux([&accueil](int signal) { accueil.ArretDemande(signal); });
    accueil.show();
    // The user's answers, and the signal once the dialog of the case waits.
    QTimer utilisateur;
    QObject::connect(&utilisateur, &QTimer::timeout, [&] {
      QWidget* dialogue = QApplication::activeModalWidget();
      if (!dialogue || !dialogue->isVisible()) return;
      if (dialogue->inherits(c.dialogue)) {
        utilisateur.stop();
        std::raise(c.signal);
      } else if (auto* fichier = qobject_cast<QFileDialog*>(dialogue)) {
        fichier->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(deces.string()));
        QMetaObject::invokeMethod(fichier, "accept");  // the dialog's Open button
      } else if (auto* departement = qobject_cast<QInputDialog*>(dialogue)) {
        departement->accept();
      }
    });
    utilisateur.start(10);
    QTimer garde;  // a signal lost would leave the dialog waiting
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] {
      ADD_FAILURE() << "the signal did not end the program";
      QCoreApplication::exit(-1);
    });
    garde.start(10000);
    QTimer::singleShot(0, &accueil, [&accueil] {
      accueil.BoutonOuvre->click();
      if (!accueil.Comportement().FinDemandee()) accueil.BoutonTraite->click();
    });
    EXPECT_EQ(QApplication::exec(), 128 + c.signal);
    const fs::path sortie = dossier.Chemin() / CheminNatif(kSortie);
    EXPECT_EQ(fs::exists(sortie) ? NombreLignes(sortie) : -1, c.lignes);
  }
}

}  // namespace
}  // namespace obitrans::test
