// The window's looks on Qt: its colours, fonts and pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "controles.h"

class QWidget;

namespace obitrans {

// Once, at start-up: each font asks for the first family of its list
// (polices.h) that the system resolves to itself, never a symbol font, and
// the system's sans-serif when there is none. So where "Comic Sans MS" is
// missing, its free look-alike "Comic Neue" stands in.
void SubstituePolices();
QString SansSerifSysteme();

QFont PoliceDe(Police police);
QFont PoliceComic(int points, bool gras = false, bool italique = false);
QFont PoliceFenetre();
// The window's font at the largest size whose lines, laid out as a text box
// lays them, are at most `hauteur` pixels apart.
QFont PoliceLignes(int hauteur);

inline QColor EnQColor(Couleur couleur) { return QColor(couleur.r, couleur.g, couleur.b); }

// Sets the colour of one palette role of `widget`, in every state.
void Colore(QWidget* widget, QPalette::ColorRole role, const QColor& couleur);

// A button picture: the colour of its bottom-left pixel is drawn transparent.
QPixmap ImageBouton(const QString& ressource);

// A picture shrunk to fit `cadre` with its proportions kept, never enlarged.
QPixmap AjustePhoto(const QPixmap& photo, QSize cadre);

}  // namespace obitrans
