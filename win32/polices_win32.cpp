/*
 * Builds the set of GDI fonts for one DPI and owns it until destruction. Family names are looked
 * up once among the installed fonts and kept for later sets, so a change of DPI only creates new
 * handles at other sizes. The text fonts are sized by their letters, in points. The font for lines
 * is sized by its whole line height and measured after creation, since GDI may return a taller
 * font than was asked for.
 */
#include "polices_win32.h"

#include <string>

#include "polices.h"
#include "texte_win32.h"

namespace obitrans {

namespace {

struct Style {
  int points;
  bool gras;
  bool italique;
};

Style StyleDe(Police police) {
  switch (police) {
    case Police::Comic10:
      return {10, false, false};
    case Police::Comic10Gras:
      return {10, true, false};
    case Police::Comic8:
      return {8, false, false};
    case Police::Comic8Italique:
      return {8, false, true};
    case Police::Fenetre:
      break;
  }
  return {8, false, false};
}

// Enumeration callback: 1 goes on to the next font, 0 stops at the first one that isn't a symbol
// font, once the bool behind `trouvee` is set.
int CALLBACK NoteLatine(const LOGFONTW* police, const TEXTMETRICW*, DWORD, LPARAM trouvee) {
  if (police->lfCharSet == SYMBOL_CHARSET) return 1;
  *reinterpret_cast<bool*>(trouvee) = true;
  return 0;
}

// The system has `famille` itself, with other letters than symbols.
bool Convient(std::string_view famille) {
  LOGFONTW demande{};
  demande.lfCharSet = DEFAULT_CHARSET;
  const std::wstring nom = EnUtf16(famille);
  // The name must be shorter than the field, because copy writes no closing zero: the one that
  // ends it comes from the zero fill above.
  if (nom.size() >= LF_FACESIZE) return false;
  nom.copy(demande.lfFaceName, nom.size());
  bool trouvee = false;
  HDC ecran = GetDC(nullptr);
  EnumFontFamiliesExW(ecran, &demande, NoteLatine, reinterpret_cast<LPARAM>(&trouvee), 0);
  ReleaseDC(nullptr, ecran);
  return trouvee;
}

std::wstring SansSerifSysteme() {
  NONCLIENTMETRICSW metriques{};
  metriques.cbSize = sizeof metriques;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metriques, &metriques, 0);
  return metriques.lfMessageFont.lfFaceName;
}

// Resolved once for the program's life.
const std::wstring& FamilleDe(Police police) {
  static const std::wstring fenetre = [] {
    const auto choisie = ChoisitFamille(Familles(Police::Fenetre), Convient);
    return choisie ? EnUtf16(*choisie) : SansSerifSysteme();
  }();
  // The list of Comic10 serves the four Comic styles, which differ only in size, weight and slant.
  static const std::wstring comic = [] {
    const auto choisie = ChoisitFamille(Familles(Police::Comic10), Convient);
    return choisie ? EnUtf16(*choisie) : SansSerifSysteme();
  }();
  return police == Police::Fenetre ? fenetre : comic;
}

// A negative height is the letters' size, a positive one the line's.
HFONT CreePolice(const std::wstring& famille, int hauteur, bool gras = false, bool italique = false) {
  return CreateFontW(hauteur, 0, 0, 0, gras ? FW_BOLD : FW_NORMAL, italique, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     famille.c_str());
}

int HauteurLigne(HFONT police) {
  HDC ecran = GetDC(nullptr);
  const HGDIOBJ avant = SelectObject(ecran, police);
  TEXTMETRICW metriques{};
  GetTextMetricsW(ecran, &metriques);
  // A font still selected into a DC can't be deleted, and PoliceDeLignes may delete this one right
  // after the measure.
  SelectObject(ecran, avant);
  ReleaseDC(nullptr, ecran);
  return metriques.tmHeight;
}

// An edit control puts its lines one font height apart. A bitmap font may
// have no size that small: the system's sans-serif, which scales, then does.
HFONT PoliceDeLignes(int hauteur) {
  for (const std::wstring& famille : {FamilleDe(Police::Fenetre), SansSerifSysteme()}) {
    HFONT police = CreePolice(famille, hauteur);
    if (HauteurLigne(police) <= hauteur) return police;
    DeleteObject(police);
  }
  // Reached when both families came out too tall; this last font is returned without being
  // measured.
  return CreePolice(SansSerifSysteme(), hauteur);
}

}  // namespace

PolicesWin32::PolicesWin32(UINT dpi) {
  for (const Police police :
       {Police::Fenetre, Police::Comic10, Police::Comic10Gras, Police::Comic8, Police::Comic8Italique}) {
    const Style style = StyleDe(police);
    // Points become pixels, rounded to the nearest: 10 points at 96 dpi give 10 * 96 / 72 = 13.3,
    // so a height of -13. The enum's value is the index, so a new Police needs a slot in the array
    // and a place in this list.
    polices_[static_cast<std::size_t>(police)] =
        CreePolice(FamilleDe(police), -MulDiv(style.points, static_cast<int>(dpi), 72), style.gras, style.italique);
  }
  lignes_ = PoliceDeLignes(MulDiv(kHauteurLigneErreur, static_cast<int>(dpi), 96));
}

// The handles given out by De and Lignes end here, so controls still using them must be given
// other fonts first.
PolicesWin32::~PolicesWin32() {
  for (HFONT police : polices_) DeleteObject(police);
  DeleteObject(lignes_);
}

}  // namespace obitrans
