// The window's fonts on Windows, for one DPI: each Police with the families
// of polices.h, the first that the system has with Latin letters (resolved
// with EnumFontFamiliesEx, never a symbol font), else the system's
// sans-serif; and the error box's font, whose lines are 12 pixels apart.
#pragma once

#include <windows.h>

#include <array>

#include "controles.h"

namespace obitrans {

class PolicesWin32 {
 public:
  explicit PolicesWin32(UINT dpi);
  ~PolicesWin32();
  PolicesWin32(const PolicesWin32&) = delete;
  PolicesWin32& operator=(const PolicesWin32&) = delete;

  HFONT De(Police police) const { return polices_[static_cast<std::size_t>(police)]; }
  HFONT Lignes() const { return lignes_; }

 private:
  std::array<HFONT, 5> polices_{};
  HFONT lignes_ = nullptr;
};

}  // namespace obitrans
