/*
 * Finds a picture among the program's own resources, decodes it once into a 32-bit bitmap, then
 * gives its size and paints it on request. A picture that is missing or can't be decoded leaves
 * the object empty: its size is 0 by 0 and drawing it does nothing. GDI+ must be started before
 * the first picture is built and stopped only after the last is destroyed.
 */
#include "images_win32.h"

#include <objidl.h>
#include <shlwapi.h>
// GDI+ uses min and max unqualified.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "texte_win32.h"

namespace obitrans {

SessionGdiplus::SessionGdiplus() {
  const Gdiplus::GdiplusStartupInput entree;
  Gdiplus::GdiplusStartup(&jeton_, &entree, nullptr);
}

SessionGdiplus::~SessionGdiplus() { Gdiplus::GdiplusShutdown(jeton_); }

ImageWin32::ImageWin32(std::string_view nom) {
  HRSRC ressource = FindResourceW(nullptr, EnUtf16(nom).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!ressource) return;
  const auto* octets = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, ressource)));
  // The resource's bytes belong to the loaded module and need no freeing. The stream holds a copy
  // of them, and our reference to it is given back by Release below.
  IStream* flux = SHCreateMemStream(octets, SizeofResource(nullptr, ressource));
  if (!flux) return;
  // Decoded now into memory of its own: GDI+ would otherwise read the stream
  // for as long as the picture lives.
  Gdiplus::Bitmap lue(flux);
  if (lue.GetLastStatus() == Gdiplus::Ok) {
    bitmap_.reset(lue.Clone(0, 0, static_cast<INT>(lue.GetWidth()), static_cast<INT>(lue.GetHeight()),
                            PixelFormat32bppPARGB));
    if (bitmap_ && bitmap_->GetLastStatus() != Gdiplus::Ok) bitmap_.reset();
  }
  flux->Release();
}

// Defaulted here, where Gdiplus::Bitmap is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
ImageWin32::~ImageWin32() = default;
ImageWin32::ImageWin32(ImageWin32&&) noexcept = default;

SIZE ImageWin32::Taille() const {
  if (!bitmap_) return {0, 0};
  return {static_cast<LONG>(bitmap_->GetWidth()), static_cast<LONG>(bitmap_->GetHeight())};
}

void ImageWin32::Dessine(HDC dc, const RECT& cadre) const {
  if (!bitmap_) return;
  Gdiplus::Graphics dessin(dc);
  dessin.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Without the half-pixel offset, a scaled picture is sampled slightly off its place.
  dessin.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  dessin.DrawImage(bitmap_.get(), static_cast<INT>(cadre.left), static_cast<INT>(cadre.top),
                   static_cast<INT>(cadre.right - cadre.left), static_cast<INT>(cadre.bottom - cadre.top));
}

// Cross products compare the ratios without dividing, in 64 bits against overflow. A 400 by 200
// photo in a 100 by 100 frame gives 40000 >= 20000, so the width decides: 100 by 50.
RECT AjustePhoto(SIZE photo, const RECT& cadre) {
  const LONG largeur = cadre.right - cadre.left, hauteur = cadre.bottom - cadre.top;
  if (photo.cx <= 0 || photo.cy <= 0) return {cadre.left, cadre.top, cadre.left, cadre.top};
  if (photo.cx <= largeur && photo.cy <= hauteur)
    return {cadre.left, cadre.top, cadre.left + photo.cx, cadre.top + photo.cy};
  // Shrunk by the tighter of the two ratios.
  if (static_cast<long long>(photo.cx) * hauteur >= static_cast<long long>(photo.cy) * largeur)
    return {cadre.left, cadre.top, cadre.left + largeur,
            cadre.top + static_cast<LONG>(static_cast<long long>(photo.cy) * largeur / photo.cx)};
  return {cadre.left, cadre.top, cadre.left + static_cast<LONG>(static_cast<long long>(photo.cx) * hauteur / photo.cy),
          cadre.top + hauteur};
}

}  // namespace obitrans
