// The window's controls, defined once for every front-end: kind, place and
// size (pixels at 96 dpi), text, hint, font, visibility at start and picture.
// The table is in stacking order: each control is drawn over those before it
// (the error box covers the logo, the memo, the labels and ChampNombre, not
// the fields after it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace obitrans {

enum class Controle {
  Fenetre,  // the window itself: caption, place on the screen and client size
  Logo,
  Memo,
  LabelFile,
  LabelPartie,
  LabelLine,
  LabelNombre,
  ChampNombre,
  Commentaire,  // the error box
  ChampFile,
  ChampPartie,
  ChampLigne,
  BoutonOuvre,
  BoutonTraite,
  BoutonQuite,
  BarreEtat,
  PanneauAide,    // status bar panel 0: the current hint
  PanneauCredit,  // status bar panel 1
};
inline constexpr std::size_t kNbControles = 18;

enum class Genre {
  Fenetre,
  Image,         // a JPEG picture shrunk to fit, proportions kept, never enlarged
  Memo,          // multi-line text, centred, cream
  Label,
  Champ,         // single-line text field
  BoiteErreurs,  // read-only, selectable, wraps, no scroll bars
  Bouton,        // picture left of the caption, no keyboard focus
  BarreEtat,     // with a size grip
  Panneau,       // a panel of the status bar
};

// Fonts: the window's ("MS Sans Serif", 8 points) or the hand-lettered
// "Comic Sans MS" at 10 points (bold for the labels) or 8 points.
enum class Police { Fenetre, Comic10, Comic10Gras, Comic8, Comic8Italique };

struct Rect {
  int x = 0;
  int y = 0;
  int largeur = 0;
  int hauteur = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Couleur {
  std::uint8_t r, g, b;
};

struct DescriptionControle {
  Controle id;
  std::string_view nom;
  Genre genre;
  Rect place;             // the window's: its place on the screen and its client size
  std::string_view texte;  // caption or first contents, UTF-8
  std::string_view aide;   // its own hint; empty: the window's
  Police police;
  bool visibleAuDepart;
  std::string_view image;  // a picture of ui/images, or empty
};

inline constexpr std::array<DescriptionControle, kNbControles> kControles{{
    {Controle::Fenetre, "Accueil", Genre::Fenetre, {373, 366, 484, 196}, "Obitrans V. 1.11 du 13/05/2020",
     "Obitrans", Police::Fenetre, true, "icone.png"},
    {Controle::Logo, "Logo", Genre::Image, {4, 4, 117, 117}, "", "Obitrans, un outil de l'équipe Obitrans",
     Police::Fenetre, true, "logo.jpg"},
    {Controle::Memo, "Memo", Genre::Memo, {128, 8, 353, 41},
     "Ce programme permet de formater les fichiers annuels de décès\n"
     "de l'INSEE pour pouvoir les importer dans Nimegue 3.",
     "A propos de ce programmme", Police::Comic8Italique, true, ""},
    {Controle::LabelFile, "LabelFile", Genre::Label, {128, 56, 62, 19}, "Fichier : ", "", Police::Comic10Gras, true,
     ""},
    {Controle::LabelPartie, "LabelPartie", Genre::Label, {372, 56, 55, 19}, "partie : ", "", Police::Comic10Gras,
     false, ""},
    {Controle::LabelLine, "LabelLine", Genre::Label, {128, 88, 160, 19}, "Traitement de la ligne : ", "",
     Police::Comic10Gras, true, ""},
    {Controle::LabelNombre, "LabelNombre", Genre::Label, {370, 92, 37, 19}, "sur : ", "", Police::Comic10Gras, true,
     ""},
    {Controle::ChampNombre, "ChampNombre", Genre::Champ, {408, 88, 73, 26}, "", "Affiche le nombre d'actes à traiter",
     Police::Comic10, true, ""},
    {Controle::Commentaire, "Commentaire", Genre::BoiteErreurs, {0, 0, 33, 25}, "", "", Police::Fenetre, false, ""},
    {Controle::ChampFile, "ChampFile", Genre::Champ, {192, 52, 169, 26}, "", "Affiche le fichier traité",
     Police::Comic10, true, ""},
    {Controle::ChampPartie, "ChampPartie", Genre::Champ, {432, 52, 49, 26}, "", "", Police::Comic10, false, ""},
    {Controle::ChampLigne, "ChampLigne", Genre::Champ, {288, 88, 73, 26}, "", "", Police::Comic10, true, ""},
    {Controle::BoutonOuvre, "BoutonOuvre", Genre::Bouton, {4, 124, 155, 50}, "Ouvre", "Ouvre un fichier export Nimègue",
     Police::Comic10, true, "ouvre.png"},
    {Controle::BoutonTraite, "BoutonTraite", Genre::Bouton, {164, 124, 155, 50}, "Traite", "Convertit le fichier",
     Police::Comic10, false, "traite.png"},
    {Controle::BoutonQuite, "BoutonQuite", Genre::Bouton, {326, 124, 155, 50}, "Quitte", "Quitte le programme",
     Police::Comic10, true, "quitte.png"},
    {Controle::BarreEtat, "BarreEtat", Genre::BarreEtat, {0, 177, 484, 19}, "", "", Police::Comic8, true, ""},
    {Controle::PanneauAide, "PanneauAide", Genre::Panneau, {0, 177, 290, 19}, "", "", Police::Comic8, true, ""},
    {Controle::PanneauCredit, "PanneauCredit", Genre::Panneau, {290, 177, 194, 19}, "Obitrans — © l'équipe Obitrans",
     "", Police::Comic8, true, ""},
}};

constexpr const DescriptionControle& Description(Controle controle) {
  return kControles[static_cast<std::size_t>(controle)];
}

// The hint a control shows: its own, or the window's when it has none.
constexpr std::string_view AideDe(Controle controle) {
  const std::string_view aide = Description(controle).aide;
  return aide.empty() ? Description(Controle::Fenetre).aide : aide;
}

constexpr bool TableEnOrdre() {
  for (std::size_t i = 0; i < kNbControles; ++i)
    if (static_cast<std::size_t>(kControles[i].id) != i) return false;
  return true;
}
static_assert(TableEnOrdre(), "each control at the index of its identifier");

// Tab order through the controls that take the keyboard focus; the focus
// starts in the first. Hidden controls are skipped.
inline constexpr std::array kOrdreTabulation{Controle::Memo,      Controle::Commentaire, Controle::ChampNombre,
                                             Controle::ChampFile, Controle::ChampLigne,  Controle::ChampPartie};

// Labels, fields, buttons, memo and status bar write in teal; the fields
// lie on the inactive-caption gradient colour, the memo on cream; the error
// box has the button-face background and the window-text colour.
inline constexpr Couleur kBleuCanard{0, 128, 128};
inline constexpr Couleur kCreme{255, 251, 240};
inline constexpr Couleur kFondChamp{215, 228, 242};

// The error box shows one line every 12 pixels: its heights are counted so.
inline constexpr int kHauteurLigneErreur = 12;

}  // namespace obitrans
