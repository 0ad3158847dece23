// The window as it is drawn: places, looks, focus, hints and pictures.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolTip>

#include "apparence.h"
#include "fenetre_test.h"
#include "polices.h"
#include "texte_qt.h"

namespace obitrans::test {
namespace {

using Disposition = FenetreTest;

TEST_F(Disposition, EveryControlAtItsPlaceAndSizeWithItsVisibilityAtStart) {
  // One row for each control checked in the loop. The rectangle is in the coordinates of the
  // control's parent, as QWidget::geometry() gives it.
  struct Attendu {
    const char* nom;
    QWidget* controle;
    QRect geometrie;
    bool visible;
  };
  const TAccueil& a = *accueil;
  const Attendu attendus[] = {
      {"Logo", a.Logo, {4, 4, 117, 117}, true},
      {"Memo", a.Memo, {128, 8, 353, 41}, true},
      {"LabelFile", a.LabelFile, {128, 56, 62, 19}, true},
      {"ChampFile", a.ChampFile, {192, 52, 169, 26}, true},
      {"LabelPartie", a.LabelPartie, {372, 56, 55, 19}, false},
      {"ChampPartie", a.ChampPartie, {432, 52, 49, 26}, false},
      {"LabelLine", a.LabelLine, {128, 88, 160, 19}, true},
      {"ChampLigne", a.ChampLigne, {288, 88, 73, 26}, true},
      {"LabelNombre", a.LabelNombre, {370, 92, 37, 19}, true},
      {"ChampNombre", a.ChampNombre, {408, 88, 73, 26}, true},
      {"BoutonOuvre", a.BoutonOuvre, {4, 124, 155, 50}, true},
      {"BoutonTraite", a.BoutonTraite, {164, 124, 155, 50}, false},
      {"BoutonQuite", a.BoutonQuite, {326, 124, 155, 50}, true},
      {"Commentaire", a.Commentaire, {0, 0, 33, 25}, false},
  };
  for (const Attendu& attendu : attendus) {
    // Adds the control's name to a failure, since the expectations in the loop are the same for
    // each row.
    SCOPED_TRACE(attendu.nom);
    EXPECT_EQ(attendu.controle->geometry(), attendu.geometrie);
    // isVisible() is true only when the ancestors are shown too, so the rows marked true also need
    // the window itself to be on screen.
    EXPECT_EQ(attendu.controle->isVisible(), attendu.visible);
  }
  // The bar takes the bottom of the client area: 177 + 19 = 196, the window's height.
  EXPECT_EQ(a.BarreEtat->geometry(), QRect(0, 177, 484, 19));
  EXPECT_EQ(a.PanneauAide->width(), 290);
  EXPECT_TRUE(a.BarreEtat->isSizeGripEnabled());
}

TEST_F(Disposition, WindowCaptionPlaceClientAreaAndTitleBarButtons) {
  EXPECT_EQ(accueil->windowTitle(), "Obitrans V. 1.11 du 13/05/2020");
  // For a window, pos() includes the frame while size() does not, so these two lines measure
  // different rectangles.
  EXPECT_EQ(accueil->pos(), QPoint(373, 366));
  EXPECT_EQ(accueil->size(), QSize(484, 196));
  const Qt::WindowFlags drapeaux = accueil->windowFlags();
  // Each flag is tested by itself because windowFlags() also holds the window's type and other
  // hints.
  EXPECT_TRUE(drapeaux & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(drapeaux & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(drapeaux & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(drapeaux & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(accueil->windowIcon().isNull());
  // Qt returns the application name when no display name has been set, so equality shows that none
  // was. A separate one could be added by Qt to the window's caption.
  EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName()) << "no title of its own";
}

TEST_F(Disposition, ResizingMovesNothingButTheStatusBarAndASmallWindowScrolls) {
  // Positions are mapped to the window because the controls lie in a scrolling area: geometry() is
  // relative to the parent and would not change if the parent itself moved.
  const QPoint ouvre = accueil->BoutonOuvre->mapTo(accueil.get(), QPoint(0, 0));
  const QPoint nombre = accueil->ChampNombre->mapTo(accueil.get(), QPoint(0, 0));

  accueil->resize(800, 500);
  QApplication::processEvents();
  EXPECT_EQ(accueil->BoutonOuvre->mapTo(accueil.get(), QPoint(0, 0)), ouvre);
  EXPECT_EQ(accueil->ChampNombre->mapTo(accueil.get(), QPoint(0, 0)), nombre);
  EXPECT_EQ(accueil->ChampNombre->size(), QSize(73, 26));
  // The bar follows the bottom edge and the full width: 500 - 19 = 481 for its top.
  EXPECT_EQ(accueil->BarreEtat->geometry(), QRect(0, 500 - 19, 800, 19));
  EXPECT_FALSE(accueil->Defilement->horizontalScrollBar()->isVisible());

  // The status bar's first panel keeps its 290 pixels.
  accueil->resize(340, 120);
  QApplication::processEvents();
  // Both bars are needed: the controls reach 128 + 353 = 481 pixels across and 124 + 50 = 174
  // down, while 340 by 101 is left above the status bar.
  EXPECT_TRUE(accueil->Defilement->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(accueil->Defilement->verticalScrollBar()->isVisible());
  EXPECT_EQ(accueil->BarreEtat->geometry(), QRect(0, 120 - 19, 340, 19));
}

TEST_F(Disposition, FocusStartsInTheMemoAndTabFollowsTheFieldsButtonsTakeNone) {
  // focusWidget() is null while no window of the application is active, so activation comes first.
  // The assertion below then protects `ordre`, which sends its keys to that widget.
  QApplication::setActiveWindow(accueil.get());
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), accueil->Memo);

  // Presses Tab from the widget in focus and collects each stop until the Memo comes round again,
  // so a full tour begins and ends with it. A Memo that kept the key to itself would give Memo,
  // Memo. Eight presses at most keep the loop finite if the Memo is never reached.
  auto ordre = [this] {
    std::vector<QWidget*> vus{QApplication::focusWidget()};
    for (int i = 0; i < 8; ++i) {
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(QApplication::focusWidget(), &tab);
      vus.push_back(QApplication::focusWidget());
      if (vus.back() == accueil->Memo) break;
    }
    return vus;
  };
  const TAccueil& a = *accueil;
  // The hidden Commentaire and ChampPartie are passed over, although they have places in the tab
  // order.
  EXPECT_THAT(ordre(), testing::ElementsAre(a.Memo, a.ChampNombre, a.ChampFile, a.ChampLigne, a.Memo));

  // Once shown, the two take their places: Commentaire right after the Memo, ChampPartie last.
  // LabelPartie is shown as well but must not become a stop. The tour takes six presses, within
  // the limit of eight.
  a.Commentaire->show();
  a.LabelPartie->show();
  a.ChampPartie->show();
  EXPECT_THAT(ordre(), testing::ElementsAre(a.Memo, a.Commentaire, a.ChampNombre, a.ChampFile, a.ChampLigne,
                                            a.ChampPartie, a.Memo));
  // NoFocus refuses the mouse as well as Tab, so clicking a button leaves the focus in the field
  // where it was.
  for (QPushButton* bouton : {a.BoutonOuvre, a.BoutonTraite, a.BoutonQuite})
    EXPECT_EQ(bouton->focusPolicy(), Qt::NoFocus);
}

TEST_F(Disposition, LooksOfLabelsFieldsMemoAndErrorBox) {
  const TAccueil& a = *accueil;
  EXPECT_TRUE(a.LabelLine->font().bold());
  EXPECT_EQ(a.LabelLine->font().pointSize(), 10);
  EXPECT_EQ(a.LabelLine->palette().color(QPalette::WindowText), EnQColor(kBleuCanard));
  EXPECT_FALSE(a.ChampFile->font().bold());
  EXPECT_EQ(a.ChampFile->palette().color(QPalette::Text), EnQColor(kBleuCanard));
  EXPECT_EQ(a.ChampFile->palette().color(QPalette::Base), EnQColor(kFondChamp));
  EXPECT_TRUE(a.Memo->font().italic());
  EXPECT_EQ(a.Memo->font().pointSize(), 8);
  EXPECT_EQ(a.Memo->palette().color(QPalette::Base), EnQColor(kCreme));
  EXPECT_EQ(a.Memo->toPlainText(),
            "Ce programme permet de formater les fichiers annuels de décès\n"
            "de l'INSEE pour pouvoir les importer dans Nimegue 3.");
  // font().family() is the name asked for, whatever the system has installed; QFontInfo, further
  // down, gives the face really used.
  EXPECT_EQ(a.Commentaire->font().family(), "MS Sans Serif");
  EXPECT_TRUE(a.Commentaire->isReadOnly());
  // Qt draws with the Inactive colours when the window is not the active one; equal highlights
  // keep selected text looking the same.
  EXPECT_EQ(a.Commentaire->palette().color(QPalette::Inactive, QPalette::Highlight),
            a.Commentaire->palette().color(QPalette::Active, QPalette::Highlight));
  // The replacement can be checked only where Comic Neue is installed and Comic Sans MS is not.
  if (QFontDatabase::hasFamily("Comic Neue") && !QFontDatabase::hasFamily("Comic Sans MS")) {
    EXPECT_EQ(QFontInfo(a.BoutonOuvre->font()).family(), "Comic Neue");
  }
}

TEST_F(Disposition, StatusBarShowsTheHintUnderTheMouseOrOfItsNearestParent) {
  struct Cas {
    QWidget* controle;
    QString aide;
  };
  accueil->move(0, 0);  // whole on the offscreen screen
  const TAccueil& a = *accueil;
  // The first four expect the window's own hint, the last three a hint of their own.
  const Cas cas[] = {
      {a.LabelFile, "Obitrans"},
      {a.LabelNombre, "Obitrans"},
      {a.ChampLigne, "Obitrans"},
      {a.BarreEtat, "Obitrans"},
      {a.BoutonQuite, "Quitte le programme"},
      {a.ChampNombre, "Affiche le nombre d'actes à traiter"},
      {a.Memo, "A propos de ce programmme"},
  };
  for (const Cas& c : cas) {
    // The real pointer is moved, so the hint arrives through the window's ordinary event handling
    // and not through a direct call.
    QCursor::setPos(c.controle->mapToGlobal(c.controle->rect().center()));
    Repos();
    EXPECT_EQ(a.PanneauAide->text(), c.aide) << c.controle->metaObject()->className();
  }
  // The tool-tip of a label is its window's hint, too.
  const QPoint surLabel = a.LabelLine->rect().center();
  // Sending the event directly spares the delay Qt leaves before a tool-tip. It needs the position
  // twice, in the label's coordinates and in the screen's.
  QHelpEvent bulle(QEvent::ToolTip, surLabel, a.LabelLine->mapToGlobal(surLabel));
  QApplication::sendEvent(a.LabelLine, &bulle);
  EXPECT_EQ(QToolTip::text(), "Obitrans");
  EXPECT_THAT(a.Logo->toolTip().toStdString(), testing::HasSubstr("Obitrans"));
  EXPECT_THAT(a.PanneauCredit->text().toStdString(), testing::HasSubstr("Obitrans"));

  // Fifty pixels beyond the bottom right corner is outside the window, where the panel must become
  // empty and not keep the last hint.
  QCursor::setPos(a.geometry().bottomRight() + QPoint(50, 50));
  Repos();
  EXPECT_EQ(a.PanneauAide->text(), "") << "outside the window";
}

// Every text of the window in a face with Latin letters from its font's list,
// or the system's sans-serif; never a symbol font. The test also runs with a
// font configuration that rejects Comic Neue (OBITRANS_SANS_COMIC_NEUE).
TEST(Polices, EveryControlResolvesToItsListOrTheSystemSansSerifNeverASymbolFont) {
  // The window is built but never shown, as the fonts can be resolved without that.
  const TAccueil accueil(std::make_unique<DialoguesScriptes>());
  const bool sansComicNeue = qEnvironmentVariableIsSet("OBITRANS_SANS_COMIC_NEUE");
  if (sansComicNeue) {
    // Without this check, a configuration that was not applied would let the run pass as an
    // ordinary one.
    ASSERT_FALSE(QFontDatabase::hasFamily("Comic Neue")) << "the font configuration took no effect";
  }
  for (const DescriptionControle& description : kControles) {
    SCOPED_TRACE(std::string(description.nom));
    const QString famille = QFontInfo(accueil.Widget(description.id)->font()).family();
    const QList<QFontDatabase::WritingSystem> ecritures = QFontDatabase::writingSystems(famille);
    EXPECT_TRUE(ecritures.contains(QFontDatabase::Latin)) << famille.toStdString();
    EXPECT_FALSE(ecritures.contains(QFontDatabase::Symbol)) << famille.toStdString();
    // The faces allowed are the system's sans-serif and those listed for the control's own font.
    QStringList permises{SansSerifSysteme()};
    for (const std::string_view nom : Familles(description.police)) permises.append(EnQString(nom));
    EXPECT_TRUE(permises.contains(famille)) << famille.toStdString();
    // With Comic Neue rejected, these controls must fall back to the system's sans-serif exactly.
    // Those using Police::Fenetre are only held to the list above.
    if (sansComicNeue && description.police != Police::Fenetre) {
      EXPECT_EQ(famille, SansSerifSysteme());
    }
  }
}

TEST(Images, ButtonPicturesAreTransparentWhereTheirBottomLeftColourIs) {
  for (const char* nom : {":/images/ouvre.png", ":/images/traite.png", ":/images/quitte.png"}) {
    SCOPED_TRACE(nom);
    const QImage image = ImageBouton(nom).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    // Rows are counted from the top, so (0, 31) is the bottom left pixel of a 32 by 32 image.
    EXPECT_EQ(image.pixelColor(0, 31).alpha(), 0);
    EXPECT_EQ(image.pixelColor(16, 20).alpha(), 255);
    // Hard edges: no pixel half transparent, none tinted by the magenta key.
    int frange = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Fully transparent pixels are skipped. Any other counts if it is partly transparent, or
        // if red and blue both exceed green: (200, 40, 180) counts since 180 > 40, whereas pure
        // blue (0, 0, 255) does not since 0 is not above 0.
        if (c.alpha() != 0 && (c.alpha() != 255 || std::min(c.red(), c.blue()) > c.green())) ++frange;
      }
    EXPECT_EQ(frange, 0);
  }
}

TEST(Images, PhotoIsShrunkWithItsProportionsButNeverEnlarged) {
  const QSize cadre(117, 117);
  // The width is the limit here: 200 * 117 / 240 = 97.5, cut to 97.
  EXPECT_EQ(AjustePhoto(QPixmap(240, 200), cadre).size(), QSize(117, 97));
  // The height is the limit here: 100 * 117 / 300 = 39.
  EXPECT_EQ(AjustePhoto(QPixmap(100, 300), cadre).size(), QSize(39, 117));
  EXPECT_EQ(AjustePhoto(QPixmap(50, 40), cadre).size(), QSize(50, 40));
  // A pixmap is null when its resource is missing or cannot be decoded.
  EXPECT_FALSE(QPixmap(":/images/logo.jpg").isNull());
}

}  // namespace
}  // namespace obitrans::test
