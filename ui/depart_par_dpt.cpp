#include "depart_par_dpt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>

#include "apparence.h"
#include "erreurs.h"
#include "ouverture.h"
#include "suivi_fenetre.h"
#include "traitement.h"
#include "windows1252.h"

namespace obitrans {

namespace {

const QString kTitre = "Obitrans V. 1.11 du 13/05/2020";
const QString kAideFenetre = "Obitrans";
const QString kAideLogo = "Obitrans, un outil de l'équipe Obitrans";
const QString kCredit = "Obitrans — © l'équipe Obitrans";
const QPoint kPlace(373, 366);
const QSize kZoneClient(484, 196);
const QSize kCanevas(484, 177);
constexpr int kHauteurBarreEtat = 19;
constexpr int kLargeurPanneauAide = 290;
const QRect kCommentaireReplie(0, 0, 33, 25);
constexpr int kLargeurErreurs = 441;
constexpr int kHauteurLigneErreur = 12;
constexpr int kHauteurMaxErreurs = 123;  // from ten lines up

QLabel* NouveauLabel(QWidget* canevas, const QString& texte, QRect place) {
  auto* label = new QLabel(texte, canevas);
  label->setGeometry(place);
  label->setFont(PoliceComic(10, true));
  Colore(label, QPalette::WindowText, kBleuCanard);
  return label;
}

QLineEdit* NouveauChamp(QWidget* canevas, QRect place, const QString& aide = {}) {
  auto* champ = new QLineEdit(canevas);
  champ->setGeometry(place);
  champ->setFont(PoliceComic(10));
  champ->setToolTip(aide);
  Colore(champ, QPalette::Text, kBleuCanard);
  Colore(champ, QPalette::Base, kFondChamp);
  return champ;
}

// The actions are started with the mouse only: no focus, no shortcut.
QPushButton* NouveauBouton(QWidget* canevas, const QString& texte, const QString& image, QRect place,
                           const QString& aide) {
  auto* bouton = new QPushButton(canevas);
  bouton->setText(texte);
  bouton->setGeometry(place);
  bouton->setFont(PoliceComic(10));
  bouton->setIcon(ImageBouton(image));
  bouton->setIconSize(QSize(32, 32));
  bouton->setFocusPolicy(Qt::NoFocus);
  bouton->setToolTip(aide);
  Colore(bouton, QPalette::ButtonText, kBleuCanard);
  return bouton;
}

}  // namespace

TAccueil::TAccueil(std::unique_ptr<Dialogues> dialogues) : dialogues_(std::move(dialogues)) {
  CreeControles();
  FormCreate();
}

TAccueil::~TAccueil() = default;

void TAccueil::CreeControles() {
  SubstituePolices();
  setWindowTitle(kTitre);
  setWindowIcon(QIcon(":/images/icone.png"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setToolTip(kAideFenetre);
  setFont(PoliceFenetre());
  Colore(this, QPalette::Window, palette().color(QPalette::Button));

  // The controls sit on a canvas of fixed size: a larger window moves none of
  // them, a smaller one scrolls.
  auto* canevas = new QWidget;
  canevas->setFixedSize(kCanevas);
  Defilement = new QScrollArea(this);
  Defilement->setFrameShape(QFrame::NoFrame);
  Defilement->setFocusPolicy(Qt::NoFocus);
  Defilement->setWidget(canevas);
  setCentralWidget(Defilement);

  // Creation order is stacking order: the error box covers the logo, the
  // memo, the labels and ChampNombre, but not the fields made after it.
  Logo = new QLabel(canevas);
  Logo->setGeometry(4, 4, 117, 117);
  Logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Logo->setPixmap(AjustePhoto(QPixmap(":/images/logo.jpg"), Logo->size()));
  Logo->setToolTip(kAideLogo);

  Memo = new QTextEdit(canevas);
  Memo->setGeometry(128, 8, 353, 41);
  Memo->setAcceptRichText(false);
  Memo->setTabChangesFocus(true);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  Memo->setFont(PoliceComic(8, false, true));
  Colore(Memo, QPalette::Text, kBleuCanard);
  Colore(Memo, QPalette::Base, kCreme);
  Memo->setPlainText(
      "Ce programme permet de formater les fichiers annuels de décès\n"
      "de l'INSEE pour pouvoir les importer dans Nimegue 3.");
  Memo->setToolTip("A propos de ce programmme");

  LabelFile = NouveauLabel(canevas, "Fichier : ", QRect(128, 56, 62, 19));
  LabelPartie = NouveauLabel(canevas, "partie : ", QRect(372, 56, 55, 19));
  LabelLine = NouveauLabel(canevas, "Traitement de la ligne : ", QRect(128, 88, 160, 19));
  LabelNombre = NouveauLabel(canevas, "sur : ", QRect(370, 92, 37, 19));
  ChampNombre = NouveauChamp(canevas, QRect(408, 88, 73, 26), "Affiche le nombre d'actes à traiter");

  Commentaire = new QTextEdit(canevas);
  Commentaire->setGeometry(kCommentaireReplie);
  Commentaire->setReadOnly(true);
  Commentaire->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Commentaire->setFocusPolicy(Qt::StrongFocus);
  Commentaire->setTabChangesFocus(true);
  Commentaire->setLineWrapMode(QTextEdit::WidgetWidth);
  Commentaire->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Commentaire->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Colore(Commentaire, QPalette::Base, palette().color(QPalette::Button));
  Colore(Commentaire, QPalette::Text, palette().color(QPalette::WindowText));
  // The selection stays visible when the box loses the focus, for copying.
  QPalette palette = Commentaire->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  Commentaire->setPalette(palette);
  Commentaire->hide();

  ChampFile = NouveauChamp(canevas, QRect(192, 52, 169, 26), "Affiche le fichier traité");
  ChampPartie = NouveauChamp(canevas, QRect(432, 52, 49, 26));
  ChampLigne = NouveauChamp(canevas, QRect(288, 88, 73, 26));
  LabelPartie->hide();
  ChampPartie->hide();

  BoutonOuvre = NouveauBouton(canevas, "Ouvre", ":/images/ouvre.png", QRect(4, 124, 155, 50),
                              "Ouvre un fichier export Nimègue");
  BoutonTraite = NouveauBouton(canevas, "Traite", ":/images/traite.png", QRect(164, 124, 155, 50),
                               "Convertit le fichier");
  BoutonQuite = NouveauBouton(canevas, "Quitte", ":/images/quitte.png", QRect(326, 124, 155, 50),
                              "Quitte le programme");
  BoutonTraite->hide();
  connect(BoutonOuvre, &QPushButton::clicked, this, &TAccueil::BoutonOuvreClick);
  connect(BoutonTraite, &QPushButton::clicked, this, &TAccueil::BoutonTraiteClick);
  connect(BoutonQuite, &QPushButton::clicked, this, &TAccueil::BoutonQuiteClick);

  BarreEtat = new QStatusBar(this);
  BarreEtat->setFixedHeight(kHauteurBarreEtat);
  BarreEtat->setSizeGripEnabled(true);
  BarreEtat->setFont(PoliceComic(8));
  Colore(BarreEtat, QPalette::WindowText, kBleuCanard);
  PanneauAide = new QLabel;
  PanneauAide->setFixedWidth(kLargeurPanneauAide);
  PanneauCredit = new QLabel(kCredit);
  PanneauCredit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // clipped in a narrow window
  BarreEtat->addWidget(PanneauAide);
  BarreEtat->addWidget(PanneauCredit, 1);
  setStatusBar(BarreEtat);

  setTabOrder(Memo, Commentaire);
  setTabOrder(Commentaire, ChampNombre);
  setTabOrder(ChampNombre, ChampFile);
  setTabOrder(ChampFile, ChampLigne);
  setTabOrder(ChampLigne, ChampPartie);
  Memo->setFocus();

  move(kPlace);
  resize(kZoneClient);
}

void TAccueil::FormCreate() {
  // The hint is taken whenever the program is about to wait for events, so it
  // stays as it was while a run keeps the program busy.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &TAccueil::AfficheAide);
  if (!dialogues_) dialogues_ = std::make_unique<DialoguesQt>(this, QCoreApplication::applicationDirPath());
  tables_.reset();
}

void TAccueil::AfficheAide() { PanneauAide->setText(AideSous(QCursor::pos())); }

QString TAccueil::AideSous(QPoint global) const {
  QWidget* controle = QApplication::widgetAt(global);
  if (!controle || controle->window() != this) return {};
  for (; controle; controle = controle->parentWidget())
    if (!controle->toolTip().isEmpty()) return controle->toolTip();
  return {};
}

void TAccueil::BoutonOuvreClick() {
  Protege([this] { OuvreFichier(); });
}

void TAccueil::BoutonTraiteClick() {
  Protege([this] { LanceTraitement(); });
  if (quitteDemandee_ && !termine_) Termine(0);
}

void TAccueil::BoutonQuiteClick() {
  if (enCours_)
    quitteDemandee_ = true;
  else
    Termine(0);
}

void TAccueil::closeEvent(QCloseEvent* evenement) {
  if (!enCours_) return QMainWindow::closeEvent(evenement);
  quitteDemandee_ = true;  // the run ends first and shows its outcome
  evenement->ignore();
}

void TAccueil::OuvreFichier() {
  if (const std::optional<QString> chemin = dialogues_->ChoisitFichier()) {
    LabelPartie->hide();
    ChampPartie->hide();
    ChampPartie->clear();
    VideErreurs();
    RangeCommentaire();
    Questions questions(*this);
    OuvreFichierDeces(contexte_, chemin->toStdString(), questions);
    if (contexte_.Mensuel) {
      LabelPartie->show();
      ChampPartie->show();
      ChampPartie->setText("m01");
    }
  }
  VideErreurs();
  BoutonTraite->show();
}

void TAccueil::LanceTraitement() {
  // Shown after a cancelled first open step, or again after a run: the run
  // closed both files and needs a new open step.
  if (!contexte_.PretATraiter()) {
    dialogues_->Message(QMessageBox::Information, kAideFenetre,
                        "Choisissez d'abord un fichier avec le bouton Ouvre.");
    return;
  }
  // Ouvre stays off while the run uses the Contexte.
  enCours_ = true;
  BoutonOuvre->setEnabled(false);
  const auto fin = qScopeGuard([this] {
    enCours_ = false;
    BoutonOuvre->setEnabled(true);
  });
  Suivi suivi(*this);
  try {
    Traite(contexte_, tables_, erreurs_, suivi);
  } catch (...) {
    suivi.MontreLigne();
    RemplitCommentaire();
    throw;
  }
}

void TAccueil::Protege(const std::function<void()>& action) {
  if (termine_) return;
  try {
    action();
  } catch (const ErreurFatale& e) {
    ArretFatal(QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    dialogues_->Message(QMessageBox::Critical, QCoreApplication::applicationName(), QString::fromUtf8(e.what()));
  } catch (...) {
    dialogues_->Message(QMessageBox::Critical, QCoreApplication::applicationName(), "Erreur inconnue.");
  }
}

void TAccueil::ArretFatal(const QString& texte) {
  contexte_.Entree.Ferme();
  contexte_.Sortie = EcrivainTexte();
  dialogues_->Message(QMessageBox::Critical, "Attention !", texte);
  Termine(kSortieFatale);
}

void TAccueil::Termine(int statut) {
  termine_ = true;
  QCoreApplication::exit(statut);
}

void TAccueil::VideErreurs() {
  erreurs_.clear();
  Commentaire->clear();
}

void TAccueil::RangeCommentaire() {
  Commentaire->hide();
  Commentaire->setGeometry(kCommentaireReplie);
}

// Filled once at the end: a year can hold thousands of lines.
void TAccueil::RemplitCommentaire() {
  QStringList lignes;
  lignes.reserve(static_cast<qsizetype>(erreurs_.size()));
  for (const std::string& ligne : erreurs_) lignes.append(QString::fromStdString(Windows1252VersUtf8(ligne)));
  Commentaire->setPlainText(lignes.join('\n'));
}

void TAccueil::MontreIssue(std::int64_t nbErreurs) {
  RemplitCommentaire();
  if (nbErreurs < 2) {
    dialogues_->Message(QMessageBox::Information, "Bravo !", "Transfert terminé !");
    return;
  }
  const int hauteur = nbErreurs < 10 ? kHauteurLigneErreur * static_cast<int>(nbErreurs) : kHauteurMaxErreurs;
  Commentaire->resize(kLargeurErreurs, hauteur);
  Commentaire->show();
  dialogues_->Message(QMessageBox::Information, "Erreurs !", "Copiez les résultats !");
}

}  // namespace obitrans
