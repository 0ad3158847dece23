// The window's looks: its colours, fonts and pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace obitrans {

inline const QColor kBleuCanard(0, 128, 128);         // teal: captions, fields, memo, status bar
inline const QColor kCreme(255, 251, 240);            // the memo's background
inline const QColor kFondChamp(215, 228, 242);        // the inactive-caption gradient colour
inline const QString kPoliceComic = "Comic Sans MS";  // buttons, labels, fields, memo, status bar
inline const QString kPoliceFenetre = "MS Sans Serif";

// Where "Comic Sans MS" is missing, its free look-alike "Comic Neue" stands in.
void SubstituePolices();

QFont PoliceComic(int points, bool gras = false, bool italique = false);
QFont PoliceFenetre();

// Sets the colour of one palette role of `widget`, in every state.
void Colore(QWidget* widget, QPalette::ColorRole role, const QColor& couleur);

// A button picture: the colour of its bottom-left pixel is drawn transparent.
QPixmap ImageBouton(const QString& ressource);

// A picture shrunk to fit `cadre` with its proportions kept, never enlarged.
QPixmap AjustePhoto(const QPixmap& photo, QSize cadre);

}  // namespace obitrans
