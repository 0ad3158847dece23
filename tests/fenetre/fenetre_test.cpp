#include "fenetre_test.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

namespace obitrans::test {

namespace {

constexpr int kToujoursOuvert = -1000;

std::string LigneActe(const std::string& codeDeces) {
  return "\"DUPONT*JEAN/\";\"1\";\"19300101\";\"25056\";\"BESANCON\";\"\";\"20190105\";\"" + codeDeces +
         "\";\"12\"\n";
}

}  // namespace

void EcritTables(const DossierTemporaire& dossier) {
  dossier.Ecrit("dico_communes.csv", "25056;Besan\xE7on;25;L25\n25001;Abbans-Dessous;25;L25\n");
  dossier.Ecrit("dico_corse.csv", "20004;2A004\n");
  dossier.Ecrit("dico_seine.csv", "75056;75101\n");
  dossier.Ecrit("dico_yvelines.csv", "78001;78002\n");
}

std::filesystem::path EcritDeces(const DossierTemporaire& dossier, const std::vector<std::string>& codesDeces,
                                 const std::string& nom) {
  std::string contenu =
      "\"nomprenom\";\"sexe\";\"datenaiss\";\"lieunaiss\";\"commnaiss\";\"paysnaiss\";\"datedeces\";"
      "\"lieudeces\";\"actedeces\"\n";
  for (const std::string& code : codesDeces) contenu += LigneActe(code);
  return dossier.Ecrit(nom, contenu);
}

std::filesystem::path EcritDeces(const DossierTemporaire& dossier, int nbActes, int nbErreurs,
                                 const std::string& nom) {
  std::vector<std::string> codes(nbActes, "25056");
  std::fill_n(codes.begin(), nbErreurs, "99999");
  return EcritDeces(dossier, codes, nom);
}

QString CheminQt(const std::filesystem::path& chemin) { return QString::fromStdString(chemin.string()); }

FenetreTest::FenetreTest() {
  auto scriptes = std::make_unique<DialoguesScriptes>();
  dialogues = scriptes.get();
  accueil = std::make_unique<TAccueil>(std::move(scriptes));
  accueil->show();
}

std::optional<int> FenetreTest::Clique(QPushButton* bouton, std::function<void()> pendant) {
  EXPECT_TRUE(bouton->isVisible()) << bouton->text().toStdString() << " is not on screen";
  QTimer::singleShot(0, accueil.get(), [this, bouton] {
    bouton->click();
    if (!accueil->FinDemandee()) QCoreApplication::exit(kToujoursOuvert);
  });
  if (pendant) QTimer::singleShot(0, accueil.get(), pendant);
  const int statut = QApplication::exec();
  if (statut == kToujoursOuvert) return std::nullopt;
  return statut;
}

void FenetreTest::Ouvre(const std::filesystem::path& fichier, const QString& departement,
                        std::optional<bool> mensuel) {
  dialogues->fichiers.push_back(CheminQt(fichier));
  dialogues->departements.push_back(departement);
  if (mensuel) dialogues->mensuels.push_back(*mensuel);
  ASSERT_EQ(Clique(accueil->BoutonOuvre), std::nullopt);
}

void FenetreTest::Repos() {
  QEventLoop boucle;
  QTimer::singleShot(10, &boucle, &QEventLoop::quit);
  boucle.exec();
}

}  // namespace obitrans::test
