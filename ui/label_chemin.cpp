/*
 * Keeps the prefix and the whole path, so that each new width is fitted from the full text and not
 * from an already shortened one. CheminElide proposes, the lambda measures in pixels.
 */
#include "label_chemin.h"

#include <QFontMetrics>

#include "chemin_elide.h"
#include "texte_qt.h"

namespace obitrans {

void LabelChemin::MontreChemin(std::string_view debut, std::string_view chemin) {
  debut_ = debut;
  chemin_ = chemin;
  setToolTip(EnQString(chemin));
  Elide();
}

void LabelChemin::MontreTexte(const QString& texte) {
  debut_.clear();
  // An empty path makes resizeEvent leave the new text alone.
  chemin_.clear();
  setToolTip(QString());
  setText(texte);
}

void LabelChemin::resizeEvent(QResizeEvent* evenement) {
  QLabel::resizeEvent(evenement);
  if (!chemin_.empty()) Elide();
}

void LabelChemin::Elide() {
  const QFontMetrics mesure(font());
  const int largeur = contentsRect().width();
  setText(EnQString(CheminElide(debut_, chemin_, [&](std::string_view texte) {
    return mesure.horizontalAdvance(EnQString(texte)) <= largeur;
  })));
}

}  // namespace obitrans
