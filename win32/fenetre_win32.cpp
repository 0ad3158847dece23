#include "fenetre_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "boutons_win32.h"
#include "chemin_elide.h"
#include "ressources.h"
#include "texte_win32.h"

namespace obitrans {

namespace {

constexpr wchar_t kClasse[] = L"TAccueil";
// An ordinary resizable frame with the system menu and the close box, no
// minimise or maximise button.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr int kPremierId = 100;  // a control's identifier: this plus its place in the table

COLORREF EnColorref(Couleur couleur) { return RGB(couleur.r, couleur.g, couleur.b); }

int Panneau(Controle controle) { return controle == Controle::PanneauAide ? 0 : 1; }

// The error box shows its first lines, as Qt's does: the edit control
// moves its caret, and its view, to the end of a text added.
void AuDebut(HWND boite) {
  SendMessageW(boite, EM_SETSEL, 0, 0);
  SendMessageW(boite, EM_SCROLLCARET, 0, 0);
}

}  // namespace

FenetreWin32::FenetreWin32(HINSTANCE instance, ParametresAccueil parametres)
    : instance_(instance),
      fondChamp_(CreateSolidBrush(EnColorref(kFondChamp))),
      creme_(CreateSolidBrush(EnColorref(kCreme))) {
  for (const DescriptionControle& description : kControles)
    places_[static_cast<std::size_t>(description.id)] = description.place;

  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = Procedure;
  classe.hInstance = instance;
  classe.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OBITRANS), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  classe.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OBITRANS), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  classe.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  classe.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  classe.lpszClassName = kClasse;
  RegisterClassExW(&classe);

  const DescriptionControle& fenetre = Description(Controle::Fenetre);
  CreateWindowExW(0, kClasse, EnUtf16(fenetre.texte).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  dialogues_.Proprietaire(hwnd_);
  comportement_ = std::make_unique<ComportementAccueil>(static_cast<Fenetre&>(*this), dialogues_,
                                                        std::move(parametres));
}

FenetreWin32::~FenetreWin32() {
  if (hwnd_) DestroyWindow(hwnd_);
  DeleteObject(fondChamp_);
  DeleteObject(creme_);
}

void FenetreWin32::Affiche(int commande) {
  ShowWindow(hwnd_, commande);
  UpdateWindow(hwnd_);
  SetFocus(Hwnd(kOrdreTabulation.front()));
}

int FenetreWin32::Boucle() {
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      TraiteMessage(message);
    }
    AuRepos();
    WaitMessage();
  }
}

LRESULT CALLBACK FenetreWin32::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* fenetre = static_cast<FenetreWin32*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    fenetre->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(fenetre));
  }
  auto* fenetre = reinterpret_cast<FenetreWin32*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!fenetre) return DefWindowProcW(hwnd, message, wparam, lparam);
  return fenetre->Traite(message, wparam, lparam);
}

LRESULT FenetreWin32::Traite(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      SurCreation();
      return 0;
    case WM_COMMAND:
      SurCommande(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return SurCouleur(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case WM_DRAWITEM:
      SurDessin(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_SIZE:
      SurTaille();
      return 0;
    case WM_ACTIVATE:
      if (SurActivation(LOWORD(wparam) != WA_INACTIVE)) return 0;
      break;
    case WM_DPICHANGED:
      SurDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_CLOSE:
      // The behaviour ends the program, or lets a run finish first.
      comportement_->FermetureDemandee();
      return 0;
    // The session ends. The program ends, and the answer is yes at once: a
    // run below this message on the stack stops before its next record as
    // soon as it returns, writes its last whole lines and closes its files,
    // handling no message meanwhile (TraiteEvenements, once the program
    // ends). So WM_ENDSESSION, after which the system may end the process
    // at any moment, is handled only once the files are closed. Should it
    // come unasked, in the middle of a run, the disk already holds whole
    // lines only: the run writes nothing but whole lines between records.
    // A session's end that another program then cancels still ends this one.
    case WM_QUERYENDSESSION:
      comportement_->FinDeSession();
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) comportement_->FinDeSession();
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, message, wparam, lparam);
    }
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void FenetreWin32::SurCreation() {
  dpi_ = GetDpiForWindow(hwnd_);
  polices_ = std::make_unique<PolicesWin32>(dpi_);
  // Creation order is stacking order: each control goes over those before it.
  for (const DescriptionControle& description : kControles) CreeControle(description);
  CreeBulles();
  Dispose();

  // The client area of the table at this DPI, at the designed place scaled,
  // moved only as far as it takes for the whole window to lie in the work
  // area of its screen: at 144 dpi the place alone would put the right edge
  // off a 1280-pixel screen.
  const Rect& place = Description(Controle::Fenetre).place;
  RECT cadre{0, 0, Echelle(place.largeur), Echelle(place.hauteur)};
  AdjustWindowRectExForDpi(&cadre, kStyle, FALSE, 0, dpi_);
  const LONG largeur = cadre.right - cadre.left, hauteur = cadre.bottom - cadre.top;
  POINT coin{Echelle(place.x), Echelle(place.y)};
  MONITORINFO ecran{};
  ecran.cbSize = sizeof ecran;
  if (GetMonitorInfoW(MonitorFromPoint(coin, MONITOR_DEFAULTTONEAREST), &ecran)) {
    const RECT& zone = ecran.rcWork;
    coin.x = std::max(zone.left, std::min(coin.x, zone.right - largeur));
    coin.y = std::max(zone.top, std::min(coin.y, zone.bottom - hauteur));
  }
  SetWindowPos(hwnd_, nullptr, coin.x, coin.y, largeur, hauteur, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FenetreWin32::CreeControle(const DescriptionControle& description) {
  const auto index = static_cast<std::size_t>(description.id);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (description.visibleAuDepart ? WS_VISIBLE : 0);
  DWORD etendu = 0;
  const wchar_t* classe = L"STATIC";
  switch (description.genre) {
    case Genre::Image:
      style |= SS_OWNERDRAW | SS_NOTIFY;
      break;
    case Genre::Memo:
      classe = L"EDIT";
      style |= ES_MULTILINE | ES_CENTER | ES_AUTOVSCROLL;
      etendu = WS_EX_CLIENTEDGE;
      break;
    case Genre::Label:
      style |= SS_LEFT | SS_NOTIFY | SS_NOPREFIX;
      break;
    case Genre::Champ:
      classe = L"EDIT";
      style |= ES_AUTOHSCROLL;
      etendu = WS_EX_CLIENTEDGE;
      break;
    case Genre::BoiteErreurs:
      // Read-only, wrapped at its width, no scroll bars; the selection stays
      // visible without the focus, for copying.
      classe = L"EDIT";
      style |= ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL;
      break;
    case Genre::Bouton:
      classe = L"BUTTON";
      style |= BS_OWNERDRAW;
      break;
    case Genre::BarreEtat:
      classe = STATUSCLASSNAMEW;
      style |= SBARS_SIZEGRIP;
      break;
    case Genre::Fenetre:
      hwnds_[index] = hwnd_;
      return;
    case Genre::Panneau:
      panneaux_[static_cast<std::size_t>(Panneau(description.id))] = EnUtf16(description.texte);
      return;
  }
  HWND controle = CreateWindowExW(etendu, classe, LignesWindows(description.texte).c_str(), style, 0, 0, 0, 0,
                                  hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPremierId + index)),
                                  instance_, nullptr);
  SetWindowPos(controle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  hwnds_[index] = controle;
  if (!description.image.empty()) images_[index] = std::make_unique<ImageWin32>(description.image);
  if (description.genre == Genre::Bouton) SansFocus(controle);
  // An edit control takes 30,000 characters by default, and text added at
  // its end no further.
  if (description.genre == Genre::BoiteErreurs) SendMessageW(controle, EM_SETLIMITTEXT, 0, 0);
}

// Every control shows its hint as a tool-tip, the window's when it has none.
void FenetreWin32::CreeBulles() {
  bulles_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_,
                            nullptr);
  for (const DescriptionControle& description : kControles) {
    HWND controle = Hwnd(description.id);
    if (!controle || description.genre == Genre::Fenetre) continue;
    std::wstring texte = EnUtf16(AideDe(description.id));
    TTTOOLINFOW outil{};
    outil.cbSize = sizeof outil;
    outil.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    outil.hwnd = hwnd_;
    outil.uId = reinterpret_cast<UINT_PTR>(controle);
    outil.lpszText = texte.data();
    SendMessageW(bulles_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&outil));
  }
  // The second panel's own, over its part of the status bar: the path its
  // text may shorten, else the window's hint.
  bulleChemin_ = EnUtf16(AideDe(Controle::PanneauCredit));
  TTTOOLINFOW outil{};
  outil.cbSize = sizeof outil;
  outil.uFlags = TTF_SUBCLASS;
  outil.hwnd = Hwnd(Controle::BarreEtat);
  outil.uId = kPremierId + static_cast<UINT_PTR>(Controle::PanneauCredit);
  outil.lpszText = bulleChemin_.data();
  SendMessageW(bulles_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&outil));
}

void FenetreWin32::PlaceBulleChemin() {
  TTTOOLINFOW outil{};
  outil.cbSize = sizeof outil;
  outil.hwnd = Hwnd(Controle::BarreEtat);
  outil.uId = kPremierId + static_cast<UINT_PTR>(Controle::PanneauCredit);
  SendMessageW(outil.hwnd, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&outil.rect));
  SendMessageW(bulles_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&outil));
  outil.lpszText = bulleChemin_.data();
  SendMessageW(bulles_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&outil));
}

void FenetreWin32::Dispose() {
  for (const DescriptionControle& description : kControles) {
    HWND controle = Hwnd(description.id);
    if (!controle || controle == hwnd_) continue;
    const HFONT police =
        description.genre == Genre::BoiteErreurs ? polices_->Lignes() : polices_->De(description.police);
    SendMessageW(controle, WM_SETFONT, reinterpret_cast<WPARAM>(police), TRUE);
    if (description.genre == Genre::BarreEtat) continue;  // along the bottom edge, whatever the table says
    const Rect& place = places_[static_cast<std::size_t>(description.id)];
    SetWindowPos(controle, nullptr, Echelle(place.x), Echelle(place.y), Echelle(place.largeur),
                 Echelle(place.hauteur), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SurTaille();
}

void FenetreWin32::SurCommande(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (static_cast<Controle>(id - kPremierId)) {
    case Controle::BoutonOuvre:
      comportement_->BoutonOuvreClick();
      break;
    case Controle::BoutonTraite:
      comportement_->BoutonTraiteClick();
      break;
    case Controle::BoutonQuite:
      comportement_->BoutonQuiteClick();
      break;
    default:
      break;
  }
}

LRESULT FenetreWin32::SurCouleur(HDC dc, HWND hwnd) {
  const std::optional<Controle> controle = ControleDe(hwnd);
  const Genre genre = controle ? Description(*controle).genre : Genre::Fenetre;
  switch (genre) {
    case Genre::Champ:
      SetTextColor(dc, EnColorref(kBleuCanard));
      SetBkColor(dc, EnColorref(kFondChamp));
      return reinterpret_cast<LRESULT>(fondChamp_);
    case Genre::Memo:
      SetTextColor(dc, EnColorref(kBleuCanard));
      SetBkColor(dc, EnColorref(kCreme));
      return reinterpret_cast<LRESULT>(creme_);
    case Genre::Label:
      SetTextColor(dc, EnColorref(kBleuCanard));
      SetBkMode(dc, TRANSPARENT);
      break;
    default:
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      break;
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void FenetreWin32::SurDessin(const DRAWITEMSTRUCT& dessin) {
  const std::optional<Controle> controle = ControleDe(dessin.hwndItem);
  if (!controle) return;
  const auto index = static_cast<std::size_t>(*controle);
  switch (Description(*controle).genre) {
    case Genre::Bouton:
      DessineBouton(dessin, *images_[index], polices_->De(Description(*controle).police), EnColorref(kBleuCanard),
                    dpi_);
      break;
    case Genre::Image:
      FillRect(dessin.hDC, &dessin.rcItem, GetSysColorBrush(COLOR_BTNFACE));
      images_[index]->Dessine(dessin.hDC, AjustePhoto(images_[index]->Taille(), dessin.rcItem));
      break;
    case Genre::BarreEtat:
      DessinePanneau(dessin);
      break;
    default:
      break;
  }
}

void FenetreWin32::DessinePanneau(const DRAWITEMSTRUCT& dessin) {
  RECT cadre = dessin.rcItem;
  cadre.left += Echelle(2);
  const HGDIOBJ avant = SelectObject(dessin.hDC, polices_->De(Description(Controle::BarreEtat).police));
  std::wstring texte = panneaux_.at(dessin.itemID);
  if (dessin.itemID == 1 && !chemin_.empty()) {
    texte = EnUtf16(CheminElide(debutChemin_, chemin_, [&](std::string_view essai) {
      const std::wstring large = EnUtf16(essai);
      SIZE taille{};
      GetTextExtentPoint32W(dessin.hDC, large.c_str(), static_cast<int>(large.size()), &taille);
      return taille.cx <= cadre.right - cadre.left;
    }));
  }
  SetBkMode(dessin.hDC, TRANSPARENT);
  SetTextColor(dessin.hDC, EnColorref(kBleuCanard));
  DrawTextW(dessin.hDC, texte.c_str(), static_cast<int>(texte.size()), &cadre,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dessin.hDC, avant);
}

// Only the status bar follows the window's size: along the bottom edge, its
// first panel of fixed width, the second to the end.
void FenetreWin32::SurTaille() {
  HWND barre = Hwnd(Controle::BarreEtat);
  if (!barre) return;
  SendMessageW(barre, WM_SIZE, 0, 0);
  const int parts[] = {Echelle(Description(Controle::PanneauAide).place.largeur), -1};
  SendMessageW(barre, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  for (WPARAM panneau = 0; panneau < 2; ++panneau) SendMessageW(barre, SB_SETTEXTW, panneau | SBT_OWNERDRAW, 0);
  if (bulles_) PlaceBulleChemin();
}

// A window left and activated again finds its focus where it was.
bool FenetreWin32::SurActivation(bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
    return false;
  }
  if (!focus_ || !IsWindowVisible(focus_)) return false;
  SetFocus(focus_);
  return true;
}

void FenetreWin32::SurDpi(UINT dpi, const RECT& proposee) {
  dpi_ = dpi;
  polices_ = std::make_unique<PolicesWin32>(dpi_);
  Dispose();
  SetWindowPos(hwnd_, nullptr, proposee.left, proposee.top, proposee.right - proposee.left,
               proposee.bottom - proposee.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FenetreWin32::TraiteMessage(MSG& message) {
  if (Clavier(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Tab follows the table's order, not the stacking order; Ctrl+A selects a
// whole text, the error box's in particular.
bool FenetreWin32::Clavier(const MSG& message) {
  if (message.message != WM_KEYDOWN || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
  if (message.wParam == VK_TAB) {
    DeplaceFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (message.wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && message.hwnd != hwnd_) {
    SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
    return true;
  }
  return false;
}

void FenetreWin32::DeplaceFocus(bool arriere) {
  const std::size_t nombre = kOrdreTabulation.size();
  const std::optional<Controle> actuel = ControleDe(GetFocus());
  const auto trouve = actuel ? std::find(kOrdreTabulation.begin(), kOrdreTabulation.end(), *actuel)
                             : kOrdreTabulation.end();
  std::size_t position = trouve == kOrdreTabulation.end() ? (arriere ? 0 : nombre - 1)
                                                          : static_cast<std::size_t>(trouve - kOrdreTabulation.begin());
  for (std::size_t essai = 0; essai < nombre; ++essai) {
    position = (position + (arriere ? nombre - 1 : 1)) % nombre;
    HWND suivant = Hwnd(kOrdreTabulation[position]);
    if (IsWindowVisible(suivant)) {
      SetFocus(suivant);
      return;
    }
  }
}

void FenetreWin32::AuRepos() {
  POINT souris;
  if (comportement_ && GetCursorPos(&souris)) comportement_->AfficheAide(ControleSous(souris));
}

// The control under the mouse or the nearest enclosing one; nothing outside
// the window.
std::optional<Controle> FenetreWin32::ControleSous(POINT ecran) const {
  for (HWND hwnd = WindowFromPoint(ecran); hwnd; hwnd = GetAncestor(hwnd, GA_PARENT))
    if (const std::optional<Controle> controle = ControleDe(hwnd)) return controle;
  return std::nullopt;
}

std::optional<Controle> FenetreWin32::ControleDe(HWND hwnd) const {
  if (!hwnd) return std::nullopt;
  const auto trouve = std::find(hwnds_.begin(), hwnds_.end(), hwnd);
  if (trouve == hwnds_.end()) return std::nullopt;
  return static_cast<Controle>(trouve - hwnds_.begin());
}

void FenetreWin32::Ecrit(Controle controle, std::string_view texte) {
  const Genre genre = Description(controle).genre;
  if (genre == Genre::Panneau) {
    if (controle == Controle::PanneauCredit && !chemin_.empty()) {
      chemin_.clear();
      bulleChemin_ = EnUtf16(AideDe(Controle::PanneauCredit));
      PlaceBulleChemin();
    }
    panneaux_[static_cast<std::size_t>(Panneau(controle))] = EnUtf16(texte);
    SendMessageW(Hwnd(Controle::BarreEtat), SB_SETTEXTW, static_cast<WPARAM>(Panneau(controle)) | SBT_OWNERDRAW, 0);
    return;
  }
  if (genre == Genre::Image || genre == Genre::BarreEtat) return;
  SetWindowTextW(Hwnd(controle), LignesWindows(texte).c_str());
  if (genre == Genre::Bouton) InvalidateRect(Hwnd(controle), nullptr, TRUE);
}

void FenetreWin32::EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) {
  debutChemin_ = debut;
  chemin_ = chemin;
  bulleChemin_ = EnUtf16(chemin);
  PlaceBulleChemin();
  panneaux_[static_cast<std::size_t>(Panneau(controle))] = EnUtf16(std::string(debut).append(chemin));
  SendMessageW(Hwnd(Controle::BarreEtat), SB_SETTEXTW, static_cast<WPARAM>(Panneau(controle)) | SBT_OWNERDRAW, 0);
}

// At the end of the edit control's text; its view stays at the first line.
void FenetreWin32::Ajoute(Controle controle, std::string_view texte) {
  HWND boite = Hwnd(controle);
  const LRESULT fin = SendMessageW(boite, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(boite, EM_SETSEL, static_cast<WPARAM>(fin), fin);
  SendMessageW(boite, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(LignesWindows(texte).c_str()));
  AuDebut(boite);
}

void FenetreWin32::Montre(Controle controle, bool visible) {
  HWND hwnd = Hwnd(controle);
  if (!hwnd) return;
  const bool avaitFocus = GetFocus() == hwnd;
  ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
  if (!visible && avaitFocus) DeplaceFocus(false);
}

void FenetreWin32::Active(Controle controle, bool actif) {
  if (HWND hwnd = Hwnd(controle)) EnableWindow(hwnd, actif);
}

void FenetreWin32::Place(Controle controle, Rect place) {
  places_[static_cast<std::size_t>(controle)] = place;
  if (HWND hwnd = Hwnd(controle))
    SetWindowPos(hwnd, nullptr, Echelle(place.x), Echelle(place.y), Echelle(place.largeur), Echelle(place.hauteur),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FenetreWin32::Redessine(Controle controle) {
  HWND hwnd = Hwnd(controle);
  if (!hwnd) hwnd = Hwnd(Controle::BarreEtat);  // a panel
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void FenetreWin32::TraiteEvenements() {
  MSG message;
  while (!fin_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {  // for the loop that waits outside the run
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TraiteMessage(message);
  }
}

// Every modal loop, a dialog's or a message box's, ends on WM_QUIT and posts
// it again: the dialogs open go, and the loop of Boucle ends last.
void FenetreWin32::Termine(int statut) {
  fin_ = true;
  PostQuitMessage(statut);
}

}  // namespace obitrans
