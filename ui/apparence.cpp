/*
 * Picks the fonts the widgets use and prepares their colours and pictures. SubstituePolices maps
 * the first family of a list to one the system has; the font builders name only that first family
 * and leave the replacement to Qt. These functions need a running QGuiApplication.
 */
#include "apparence.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTextDocument>
#include <QWidget>

#include "polices.h"
#include "texte_qt.h"

namespace obitrans {

namespace {

// The system resolves `famille` to itself, a face with Latin letters.
bool Convient(std::string_view famille) {
  const QString nom = EnQString(famille);
  // QFontInfo gives the family really matched, so a missing font shows up under another name.
  if (QFontInfo(QFont(nom)).family().compare(nom, Qt::CaseInsensitive) != 0) return false;
  const QList<QFontDatabase::WritingSystem> ecritures = QFontDatabase::writingSystems(nom);
  return ecritures.contains(QFontDatabase::Latin) && !ecritures.contains(QFontDatabase::Symbol);
}

}  // namespace

QString SansSerifSysteme() { return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(); }

void SubstituePolices() {
  // The static's initializer runs once; later calls change nothing.
  static const bool faites = [] {
    for (const Police police : {Police::Fenetre, Police::Comic10}) {
      const std::span<const std::string_view> familles = Familles(police);
      const QString demandee = EnQString(familles.front());
      const std::optional<std::string_view> choisie = ChoisitFamille(familles, Convient);
      const QString famille = choisie ? EnQString(*choisie) : SansSerifSysteme();
      if (famille != demandee) QFont::insertSubstitution(demandee, famille);
    }
    return true;
  }();
  static_cast<void>(faites);
}

QFont PoliceDe(Police police) {
  switch (police) {
    case Police::Comic10:
      return PoliceComic(10);
    case Police::Comic10Gras:
      return PoliceComic(10, true);
    case Police::Comic8:
      return PoliceComic(8);
    case Police::Comic8Italique:
      return PoliceComic(8, false, true);
    case Police::Fenetre:
      break;
  }
  return PoliceFenetre();
}

QFont PoliceLignes(int hauteur) {
  QFont police = PoliceFenetre();
  // Tries `hauteur` pixels, then one less each time, since a line is usually taller than its pixel
  // size. If nothing fits, 2 pixels remain; with `hauteur` at 1 or below the 8-point font comes
  // back unchanged.
  for (int pixels = hauteur; pixels > 1; --pixels) {
    police.setPixelSize(pixels);
    QTextDocument essai;
    essai.setDefaultFont(police);
    // The default margin would count in the measured height.
    essai.setDocumentMargin(0);
    essai.setPlainText("Éy");
    if (essai.size().height() <= hauteur) break;
  }
  return police;
}

QFont PoliceComic(int points, bool gras, bool italique) {
  QFont police(EnQString(kFamillesComic.front()), points, gras ? QFont::Bold : QFont::Normal, italique);
  police.setStyleHint(QFont::SansSerif);
  return police;
}

QFont PoliceFenetre() {
  QFont police(EnQString(kFamillesFenetre.front()), 8);
  police.setStyleHint(QFont::SansSerif);
  return police;
}

void Colore(QWidget* widget, QPalette::ColorRole role, const QColor& couleur) {
  QPalette palette = widget->palette();
  palette.setColor(role, couleur);
  widget->setPalette(palette);
}

QPixmap ImageBouton(const QString& ressource) {
  const QImage image(ressource);
  QPixmap dessin = QPixmap::fromImage(image);
  if (image.isNull()) return dessin;
  // The bottom-left pixel gives the background colour, which turns transparent wherever it occurs
  // in the picture.
  const QRgb transparente = image.pixel(0, image.height() - 1);
  dessin.setMask(QBitmap::fromImage(image.createMaskFromColor(transparente, Qt::MaskInColor)));
  return dessin;
}

QPixmap AjustePhoto(const QPixmap& photo, QSize cadre) {
  // Only shrinks: 800x600 in a 400x400 frame becomes 400x300, while 200x100 stays as it is.
  if (photo.width() <= cadre.width() && photo.height() <= cadre.height()) return photo;
  return photo.scaled(cadre, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace obitrans
