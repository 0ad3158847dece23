/*
 * Drives the window through real event loops: clicks are queued as timers, and the loop's exit
 * status tells whether the program ended or the window stayed open.
 */
#include "fenetre_test.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "chemins.h"

namespace obitrans::test {

namespace {
// Must differ from every status the program itself can exit with.
constexpr int kToujoursOuvert = -1000;
}  // namespace

void FenetreTest::NouvelleFenetre() {
  auto scriptes = std::make_unique<DialoguesScriptes>();
  // Taken before the move, which empties scriptes.
  dialogues = scriptes.get();
  accueil = std::make_unique<TAccueil>(std::move(scriptes));
  accueil->show();
}

std::optional<int> FenetreTest::Clique(QPushButton* bouton, std::function<void()> pendant) {
  EXPECT_TRUE(bouton->isVisible()) << bouton->text().toStdString() << " is not on screen";
  QTimer::singleShot(0, accueil.get(), [this, bouton] {
    bouton->click();
    // If the click asked for the end, the loop is left to the program's own exit, whose status
    // Clique returns.
    if (!accueil->Comportement().FinDemandee()) QCoreApplication::exit(kToujoursOuvert);
  });
  if (pendant) QTimer::singleShot(0, accueil.get(), pendant);
  const int statut = QApplication::exec();
  if (statut == kToujoursOuvert) return std::nullopt;
  return statut;
}

void FenetreTest::Ouvre(const std::filesystem::path& fichier, const std::string& departement,
                        std::optional<bool> mensuel) {
  dialogues->fichiers.push_back(CheminUtf8(fichier));
  dialogues->departements.push_back(departement);
  if (mensuel) dialogues->reponses.push_back(*mensuel);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(Clique(accueil->BoutonOuvre), std::nullopt);
}

void FenetreTest::Repos() {
  QEventLoop boucle;
  QTimer::singleShot(10, &boucle, &QEventLoop::quit);
  boucle.exec();
}

}  // namespace obitrans::test
