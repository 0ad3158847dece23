// The three push buttons: drawn by the window (picture left of the caption,
// centred together, caption in teal) and clicked with the mouse only, never
// taking the keyboard focus.
#pragma once

#include <windows.h>

#include "images_win32.h"

namespace obitrans {

// Makes `bouton` (a BS_OWNERDRAW button) press and click without taking the
// focus: it tells its parent BN_CLICKED as an ordinary button does.
void SansFocus(HWND bouton);

// Draws the button of WM_DRAWITEM: its face, `image` 32 pixels square at
// 96 dpi, 4 pixels, then its caption in `couleur` with `police`.
void DessineBouton(const DRAWITEMSTRUCT& dessin, const ImageWin32& image, HFONT police, COLORREF couleur, UINT dpi);

}  // namespace obitrans
