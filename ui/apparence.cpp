#include "apparence.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>

namespace obitrans {

void SubstituePolices() { QFont::insertSubstitution(kPoliceComic, "Comic Neue"); }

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

QFont PoliceComic(int points, bool gras, bool italique) {
  QFont police(kPoliceComic, points, gras ? QFont::Bold : QFont::Normal, italique);
  police.setStyleHint(QFont::Fantasy);  // the nearest hint to a hand-lettered face
  return police;
}

QFont PoliceFenetre() {
  QFont police(kPoliceFenetre, 8);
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
  const QRgb transparente = image.pixel(0, image.height() - 1);
  dessin.setMask(QBitmap::fromImage(image.createMaskFromColor(transparente, Qt::MaskInColor)));
  return dessin;
}

QPixmap AjustePhoto(const QPixmap& photo, QSize cadre) {
  if (photo.width() <= cadre.width() && photo.height() <= cadre.height()) return photo;
  return photo.scaled(cadre, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace obitrans
