// The pictures of ui/images, compiled into the program as resources named
// after their files, decoded with GDI+ (PNG with its transparency, JPEG).
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>

namespace Gdiplus {
class Bitmap;
}

namespace obitrans {

// GDI+ for the program's life: from before the first picture to after the last.
class SessionGdiplus {
 public:
  SessionGdiplus();
  ~SessionGdiplus();
  SessionGdiplus(const SessionGdiplus&) = delete;
  SessionGdiplus& operator=(const SessionGdiplus&) = delete;

 private:
  ULONG_PTR jeton_ = 0;
};

class ImageWin32 {
 public:
  // The resource `nom` (a file name of controles.h); empty when it is missing.
  explicit ImageWin32(std::string_view nom);
  ~ImageWin32();
  ImageWin32(ImageWin32&&) noexcept;

  explicit operator bool() const { return bitmap_ != nullptr; }
  SIZE Taille() const;
  // Drawn with its transparency into `cadre`, stretched or shrunk to it.
  void Dessine(HDC dc, const RECT& cadre) const;

 private:
  std::unique_ptr<Gdiplus::Bitmap> bitmap_;
};

// The largest size that fits `cadre` with the picture's proportions, never
// larger than the picture itself, from the frame's top left corner.
RECT AjustePhoto(SIZE photo, const RECT& cadre);

}  // namespace obitrans
