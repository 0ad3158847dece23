/*
 * Builds the window from the kControles table and links it to the behaviour object in both
 * directions. CreeControles makes a widget for each entry but the window itself and files it in
 * widgets_ under its Controle value; the requests that come back through the Fenetre interface
 * find their widget there. Clicks, the close box and the control under the mouse travel the other
 * way, to comportement_. Construction order counts: dialogs, then widgets, then the behaviour,
 * which receives references to the dialogs and the window.
 */
#include "depart_par_dpt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "apparence.h"
#include "dialogues_qt.h"
#include "texte_qt.h"

namespace obitrans {

namespace {

QRect EnQRect(Rect r) { return QRect(r.x, r.y, r.largeur, r.hauteur); }

QString Texte(const DescriptionControle& description) { return EnQString(description.texte); }

// The ":/" prefix reads from the resources built into the program, not from the disk: an image
// named "a.png" becomes ":/images/a.png".
QString Image(const DescriptionControle& description) {
  return ":/images/" + EnQString(description.image);
}

QLabel* NouveauLabel(const DescriptionControle& description, QWidget* canevas) {
  auto* label = new QLabel(Texte(description), canevas);
  Colore(label, QPalette::WindowText, EnQColor(kBleuCanard));
  return label;
}

QLineEdit* NouveauChamp(QWidget* canevas) {
  auto* champ = new QLineEdit(canevas);
  Colore(champ, QPalette::Text, EnQColor(kBleuCanard));
  Colore(champ, QPalette::Base, EnQColor(kFondChamp));
  return champ;
}

// The actions are started with the mouse only: no focus, no shortcut.
QPushButton* NouveauBouton(const DescriptionControle& description, QWidget* canevas) {
  auto* bouton = new QPushButton(canevas);
  bouton->setText(Texte(description));
  bouton->setIcon(ImageBouton(Image(description)));
  bouton->setIconSize(QSize(32, 32));
  bouton->setFocusPolicy(Qt::NoFocus);
  Colore(bouton, QPalette::ButtonText, EnQColor(kBleuCanard));
  return bouton;
}

QTextEdit* NouveauMemo(const DescriptionControle& description, QWidget* canevas) {
  auto* memo = new QTextEdit(canevas);
  memo->setAcceptRichText(false);
  // Tab moves on to the next control instead of typing a tab character into the text.
  memo->setTabChangesFocus(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  Colore(memo, QPalette::Text, EnQColor(kBleuCanard));
  Colore(memo, QPalette::Base, EnQColor(kCreme));
  memo->setPlainText(Texte(description));
  return memo;
}

// Lines 12 pixels apart, without frame or margin: the box's heights, 12
// pixels a line, show every line up to nine.
QTextEdit* NouvelleBoiteErreurs(QWidget* canevas) {
  auto* boite = new QTextEdit(canevas);
  boite->setFrameShape(QFrame::NoFrame);
  boite->document()->setDocumentMargin(0);
  boite->setReadOnly(true);
  boite->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Read-only, yet reachable by click and by Tab, so that its text can be selected and copied from
  // the keyboard.
  boite->setFocusPolicy(Qt::StrongFocus);
  boite->setTabChangesFocus(true);
  boite->setLineWrapMode(QTextEdit::WidgetWidth);
  boite->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  boite->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Base takes the Button colour, which CreeControles also gives the window's background, so the
  // box blends into the window and only its text shows.
  QPalette palette = boite->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  // The selection stays visible when the box loses the focus, for copying.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  boite->setPalette(palette);
  return boite;
}

}  // namespace

TAccueil::TAccueil(std::unique_ptr<Dialogues> dialogues) : dialogues_(std::move(dialogues)) {
  if (!dialogues_) dialogues_ = std::make_unique<DialoguesQt>(this);
  CreeControles();
  ParametresAccueil parametres;
  parametres.nomProgramme = QCoreApplication::applicationName().toStdString();
  parametres.dossierProgramme = QCoreApplication::applicationDirPath().toStdString();
  parametres.dossierDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  parametres.dossierMaison = QDir::homePath().toStdString();
  parametres.dossiersSysteme = {"/usr", "/opt"};  // where Linux programs are installed
  // Fenetre is a private base, so the conversion has to be made here, inside the class;
  // make_unique could not do it itself.
  comportement_ = std::make_unique<ComportementAccueil>(static_cast<Fenetre&>(*this), *dialogues_,
                                                        std::move(parametres));
  // The hint is taken whenever the program is about to wait for events.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &TAccueil::AfficheAide);
}

// The members go before the child widgets, which the base class destroys: comportement_ first,
// being declared last, then the dialogues_ it was given. A dialog owned by dialogues_ and parented
// to this window is thus deleted once, and has left the window's children by the time those are
// deleted.
TAccueil::~TAccueil() = default;

// Runs before comportement_ exists. The click handlers connected here read that pointer only when
// a click arrives, which takes a running event loop.
void TAccueil::CreeControles() {
  SubstituePolices();
  const DescriptionControle& fenetre = Description(Controle::Fenetre);
  // The window has its own slot, so that Widget and ControleSous treat it like any other control.
  widgets_[static_cast<std::size_t>(Controle::Fenetre)] = this;
  setWindowTitle(Texte(fenetre));
  setWindowIcon(QIcon(Image(fenetre)));
  // CustomizeWindowHint drops the default title bar buttons; only those listed after it are asked
  // for, hence no minimise or maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setToolTip(EnQString(fenetre.aide));
  setFont(PoliceDe(fenetre.police));
  Colore(this, QPalette::Window, palette().color(QPalette::Button));

  // The controls sit on a canvas of fixed size above the status bar: a
  // larger window moves none of them, a smaller one scrolls.
  auto* canevas = new QWidget;
  // The bar's y is also the canvas's height: with a bar at y = 400, the controls would have rows 0
  // to 399. setWidget below makes the scroll area the canvas's owner.
  canevas->setFixedSize(fenetre.place.largeur, Description(Controle::BarreEtat).place.y);
  Defilement = new QScrollArea(this);
  Defilement->setFrameShape(QFrame::NoFrame);
  Defilement->setFocusPolicy(Qt::NoFocus);
  Defilement->setWidget(canevas);
  setCentralWidget(Defilement);

  // Creation order is stacking order.
  for (const DescriptionControle& description : kControles) {
    if (description.id == Controle::Fenetre) continue;
    QWidget* controle = CreeControle(description, canevas);
    widgets_[static_cast<std::size_t>(description.id)] = controle;
    // The error box's font is picked by line height, not by description.police: its lines must
    // keep the spacing that the box's heights are counted in.
    controle->setFont(description.genre == Genre::BoiteErreurs ? PoliceLignes(kHauteurLigneErreur)
                                                               : PoliceDe(description.police));
    controle->setToolTip(EnQString(description.aide));
    // The status bar and its panels are placed by Qt's layouts, which would override a geometry
    // set here.
    if (description.genre != Genre::BarreEtat && description.genre != Genre::Panneau)
      controle->setGeometry(EnQRect(description.place));
    // Showing the window also shows its children, except those hidden explicitly beforehand.
    if (!description.visibleAuDepart) controle->hide();
  }

  // Links each control to the one before it: for a list A, B, C the calls are (A, B), then (B, C).
  // The list must not be empty, since its front also receives the first focus.
  for (std::size_t i = 1; i < kOrdreTabulation.size(); ++i)
    setTabOrder(Widget(kOrdreTabulation[i - 1]), Widget(kOrdreTabulation[i]));
  Widget(kOrdreTabulation.front())->setFocus();

  connect(BoutonOuvre, &QPushButton::clicked, this, [this] { comportement_->BoutonOuvreClick(); });
  connect(BoutonTraite, &QPushButton::clicked, this, [this] { comportement_->BoutonTraiteClick(); });
  connect(BoutonQuite, &QPushButton::clicked, this, [this] { comportement_->BoutonQuiteClick(); });

  move(fenetre.place.x, fenetre.place.y);
  resize(fenetre.place.largeur, fenetre.place.hauteur);
}

// Sets the named member as well as returning the widget for widgets_. In kControles the status bar
// must come before its two panels, whose cases use the BarreEtat pointer set by its own case; the
// panels then stand from left to right in table order.
QWidget* TAccueil::CreeControle(const DescriptionControle& description, QWidget* canevas) {
  switch (description.id) {
    case Controle::Logo:
      Logo = new QLabel(canevas);
      Logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      Logo->setPixmap(AjustePhoto(QPixmap(Image(description)),
                                  QSize(description.place.largeur, description.place.hauteur)));
      return Logo;
    case Controle::Memo:
      return Memo = NouveauMemo(description, canevas);
    case Controle::LabelFile:
      return LabelFile = NouveauLabel(description, canevas);
    case Controle::LabelPartie:
      return LabelPartie = NouveauLabel(description, canevas);
    case Controle::LabelLine:
      return LabelLine = NouveauLabel(description, canevas);
    case Controle::LabelNombre:
      return LabelNombre = NouveauLabel(description, canevas);
    case Controle::ChampNombre:
      return ChampNombre = NouveauChamp(canevas);
    case Controle::Commentaire:
      return Commentaire = NouvelleBoiteErreurs(canevas);
    case Controle::ChampFile:
      return ChampFile = NouveauChamp(canevas);
    case Controle::ChampPartie:
      return ChampPartie = NouveauChamp(canevas);
    case Controle::ChampLigne:
      return ChampLigne = NouveauChamp(canevas);
    case Controle::BoutonOuvre:
      return BoutonOuvre = NouveauBouton(description, canevas);
    case Controle::BoutonTraite:
      return BoutonTraite = NouveauBouton(description, canevas);
    case Controle::BoutonQuite:
      return BoutonQuite = NouveauBouton(description, canevas);
    case Controle::BarreEtat:
      BarreEtat = new QStatusBar(this);
      BarreEtat->setFixedHeight(description.place.hauteur);
      BarreEtat->setSizeGripEnabled(true);
      Colore(BarreEtat, QPalette::WindowText, EnQColor(kBleuCanard));
      setStatusBar(BarreEtat);
      return BarreEtat;
    case Controle::PanneauAide:
      // Made without a parent: addWidget hands it to the bar.
      PanneauAide = new QLabel(Texte(description));
      PanneauAide->setFixedWidth(description.place.largeur);
      BarreEtat->addWidget(PanneauAide);
      return PanneauAide;
    case Controle::PanneauCredit:
      PanneauCredit = new LabelChemin(Texte(description));
      PanneauCredit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // clipped in a narrow window
      // The stretch of 1 gives this panel the width left over by the hint, so it changes with the
      // window and the label refits its path.
      BarreEtat->addWidget(PanneauCredit, 1);
      return PanneauCredit;
    case Controle::Fenetre:
      break;
  }
  return this;
}

void TAccueil::closeEvent(QCloseEvent* evenement) {
  evenement->ignore();  // the behaviour ends the program, or lets a run finish first
  comportement_->FermetureDemandee();
}

void TAccueil::AfficheAide() { comportement_->AfficheAide(ControleSous(QCursor::pos())); }

// The control under the mouse, or the nearest enclosing one.
std::optional<Controle> TAccueil::ControleSous(QPoint global) const {
  QWidget* widget = QApplication::widgetAt(global);
  // Over a dialog, another program or the bare desktop there is no control to report.
  if (!widget || widget->window() != this) return std::nullopt;
  // The widget found may be an inner part: over Memo it is the text box's viewport, whose parent
  // is Memo. The climb ends at this window at the latest, as it is in widgets_ too.
  for (; widget; widget = widget->parentWidget()) {
    const auto trouve = std::find(widgets_.begin(), widgets_.end(), widget);
    // The position in widgets_ is the enum value: a match in slot 3 is the Controle numbered 3.
    if (trouve != widgets_.end()) return static_cast<Controle>(trouve - widgets_.begin());
  }
  return Controle::Fenetre;
}

// The genre in the table selects the cast, and static_cast checks nothing: a control's genre must
// agree with the class that CreeControle builds for it.
void TAccueil::Ecrit(Controle controle, std::string_view texte) {
  const QString qtexte = EnQString(texte);
  switch (Description(controle).genre) {
    case Genre::Champ:
      static_cast<QLineEdit*>(Widget(controle))->setText(qtexte);
      break;
    case Genre::Memo:
    case Genre::BoiteErreurs:
      static_cast<QTextEdit*>(Widget(controle))->setPlainText(qtexte);
      break;
    case Genre::Label:
      static_cast<QLabel*>(Widget(controle))->setText(qtexte);
      break;
    case Genre::Panneau:
      // Both panels share one genre, and only the credit panel is a LabelChemin. A plain setText
      // on it would leave the stored path in place, and the next resize would write that path over
      // the new text.
      if (auto* panneau = dynamic_cast<LabelChemin*>(Widget(controle)))
        panneau->MontreTexte(qtexte);
      else
        static_cast<QLabel*>(Widget(controle))->setText(qtexte);
      break;
    case Genre::Bouton:
      static_cast<QPushButton*>(Widget(controle))->setText(qtexte);
      break;
    case Genre::Fenetre:
      setWindowTitle(qtexte);
      break;
    // These have no text of their own; the request is ignored.
    case Genre::Image:
    case Genre::BarreEtat:
      break;
  }
}

// Valid for PanneauCredit alone, the one LabelChemin among the controls; the cast is unchecked.
void TAccueil::EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) {
  static_cast<LabelChemin*>(Widget(controle))->MontreChemin(debut, chemin);
}

// At the end of the document, without moving the box's own cursor or view.
void TAccueil::Ajoute(Controle controle, std::string_view texte) {
  // The control must be one of the two QTextEdit boxes, Memo or Commentaire. A separate cursor
  // does the insertion, so a selection the user has made stays.
  QTextCursor fin(static_cast<QTextEdit*>(Widget(controle))->document());
  fin.movePosition(QTextCursor::End);
  fin.insertText(EnQString(texte));
}

void TAccueil::Montre(Controle controle, bool visible) { Widget(controle)->setVisible(visible); }

void TAccueil::Active(Controle controle, bool actif) { Widget(controle)->setEnabled(actif); }

// The coordinates are relative to the parent, so for most controls to the canvas and not to the
// screen.
void TAccueil::Place(Controle controle, Rect place) { Widget(controle)->setGeometry(EnQRect(place)); }

// repaint draws at once, whereas update would wait for the event loop, which does not turn while a
// run keeps the thread busy.
void TAccueil::Redessine(Controle controle) { Widget(controle)->repaint(); }

// Clicks, a close request or a stop signal may be delivered inside this call, so comportement_ can
// be entered again before the method that called this has returned.
void TAccueil::TraiteEvenements() { QCoreApplication::processEvents(); }

// Only asks the event loop to end with this status: the call returns, and the code after it still
// runs.
void TAccueil::Termine(int statut) { QCoreApplication::exit(statut); }

}  // namespace obitrans
