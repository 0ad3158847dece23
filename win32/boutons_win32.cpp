/*
 * Gives owner-drawn buttons mouse presses that leave the keyboard focus alone, and paints their
 * face, picture and caption. SansFocus installs ProcedureBouton, which handles the mouse messages
 * itself and lets the rest through to the button. The two halves meet in the button's own pushed
 * state: the procedure sets it with BM_SETSTATE, and it comes back to DessineBouton as
 * ODS_SELECTED in the next draw request. Mouse capture marks a press in progress, from button down
 * until release or loss of capture.
 */
#include "boutons_win32.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <string>

namespace obitrans {

namespace {

// An ordinary button takes the focus when pressed and, losing it, forgets
// the press: the press and the click are played here instead.
LRESULT CALLBACK ProcedureBouton(HWND bouton, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click; taken as a plain press, it still
    // yields its own click.
    case WM_LBUTTONDBLCLK:
      SetCapture(bouton);
      SendMessageW(bouton, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == bouton) {
        RECT cadre;
        GetClientRect(bouton, &cadre);
        // The captured mouse can be left of or above the button, so the coordinates are signed.
        const POINT souris{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        const bool dedans = PtInRect(&cadre, souris);
        // The state is sent only when the mouse crosses the edge, not at every move.
        if (dedans != ((SendMessageW(bouton, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0))
          SendMessageW(bouton, BM_SETSTATE, dedans, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == bouton) {
        // Read before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears the
        // pushed state; read after it, no click would ever be seen.
        const bool clic = (SendMessageW(bouton, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        ReleaseCapture();
        if (clic)
          SendMessageW(GetParent(bouton), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(bouton), BN_CLICKED),
                       reinterpret_cast<LPARAM>(bouton));
      }
      return 0;
    // Capture taken away by another window also ends here: the button comes up without a click.
    case WM_CAPTURECHANGED:
      SendMessageW(bouton, BM_SETSTATE, FALSE, 0);
      return 0;
  }
  return DefSubclassProc(bouton, message, wparam, lparam);
}

void DessineFond(const DRAWITEMSTRUCT& dessin, bool enfonce, bool inactif) {
  RECT cadre = dessin.rcItem;
  // No theme handle means visual styles are off: the classic frame is drawn instead.
  if (HTHEME theme = OpenThemeData(dessin.hwndItem, L"BUTTON")) {
    const int etat = inactif ? PBS_DISABLED : enfonce ? PBS_PRESSED : PBS_NORMAL;
    // Themed buttons have partly transparent corners, so what lies behind is painted first.
    DrawThemeParentBackground(dessin.hwndItem, dessin.hDC, &cadre);
    DrawThemeBackground(theme, dessin.hDC, BP_PUSHBUTTON, etat, &cadre, nullptr);
    CloseThemeData(theme);
  } else {
    DrawFrameControl(dessin.hDC, &cadre, DFC_BUTTON, DFCS_BUTTONPUSH | (enfonce ? DFCS_PUSHED : 0));
  }
}

}  // namespace

void SansFocus(HWND bouton) { SetWindowSubclass(bouton, ProcedureBouton, 0, 0); }

void DessineBouton(const DRAWITEMSTRUCT& dessin, const ImageWin32& image, HFONT police, COLORREF couleur,
                   UINT dpi) {
  const bool enfonce = (dessin.itemState & ODS_SELECTED) != 0;
  const bool inactif = (dessin.itemState & ODS_DISABLED) != 0;
  DessineFond(dessin, enfonce, inactif);

  std::wstring texte(static_cast<std::size_t>(GetWindowTextLengthW(dessin.hwndItem)) + 1, L'\0');
  texte.resize(static_cast<std::size_t>(GetWindowTextW(dessin.hwndItem, texte.data(), static_cast<int>(texte.size()))));
  const HGDIOBJ avant = SelectObject(dessin.hDC, police);
  RECT mesure{0, 0, 0, 0};
  DrawTextW(dessin.hDC, texte.c_str(), static_cast<int>(texte.size()), &mesure, DT_CALCRECT | DT_SINGLELINE);

  const int cote = MulDiv(32, static_cast<int>(dpi), 96);
  const int ecart = MulDiv(4, static_cast<int>(dpi), 96);
  const int decalage = enfonce ? 1 : 0;
  const RECT& cadre = dessin.rcItem;
  // Picture, gap and caption are centred as one block. At 96 dpi, a button 150 wide with a caption
  // of 64 leaves 150 - 100 = 50: the picture starts at 25 and the caption at 61, each one pixel
  // further when pressed.
  const int gauche = cadre.left + (cadre.right - cadre.left - (cote + ecart + mesure.right)) / 2 + decalage;
  const int milieu = (cadre.top + cadre.bottom) / 2 + decalage;

  image.Dessine(dessin.hDC, {gauche, milieu - cote / 2, gauche + cote, milieu - cote / 2 + cote});
  RECT zoneTexte{gauche + cote + ecart, cadre.top + decalage, cadre.right, cadre.bottom + decalage};
  SetBkMode(dessin.hDC, TRANSPARENT);
  SetTextColor(dessin.hDC, inactif ? GetSysColor(COLOR_GRAYTEXT) : couleur);
  DrawTextW(dessin.hDC, texte.c_str(), static_cast<int>(texte.size()), &zoneTexte,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The device context is lent by the system and must get its own font back.
  SelectObject(dessin.hDC, avant);
}

}  // namespace obitrans
