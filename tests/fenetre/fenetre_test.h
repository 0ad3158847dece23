// A shown Qt window with scripted dialogs, and the deaths folders it works on.
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "deces_essai.h"
#include "depart_par_dpt.h"
#include "dialogues_scriptes.h"
#include "dossier_temporaire.h"

class QPushButton;

// Failure messages show texts as they read.
inline void PrintTo(const QString& texte, std::ostream* flux) { *flux << '"' << texte.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* flux) {
  *flux << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QPoint& p, std::ostream* flux) { *flux << p.x() << ',' << p.y(); }
inline void PrintTo(const QSize& s, std::ostream* flux) { *flux << s.width() << 'x' << s.height(); }

namespace obitrans::test {

class FenetreTest : public testing::Test {
 protected:
  FenetreTest() { NouvelleFenetre(); }

  void NouvelleFenetre();
  // Clicks `bouton` from the event loop, as the user does, then runs
  // `pendant` as soon as the click's handler lets events through. Gives the
  // program's exit status when the click ended it.
  std::optional<int> Clique(QPushButton* bouton, std::function<void()> pendant = {});
  // A confirmed open step; `mensuel` answers the monthly question when asked.
  void Ouvre(const std::filesystem::path& fichier, const std::string& departement = {},
             std::optional<bool> mensuel = std::nullopt);
  // Lets the program go idle once, as it does between the user's actions.
  static void Repos();

  DossierTemporaire dossier;
  DialoguesScriptes* dialogues;
  std::unique_ptr<TAccueil> accueil;
};

}  // namespace obitrans::test
