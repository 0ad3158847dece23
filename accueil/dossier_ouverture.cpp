#include "dossier_ouverture.h"

#include <filesystem>
#include <system_error>

#include "acces_fichiers.h"
#include "chemins.h"

namespace obitrans {

namespace {

namespace fs = std::filesystem;

// `dossier` is `systeme` or lies below it, their links followed, whatever
// the separators and case Windows allows.
bool Dans(const fs::path& dossier, const fs::path& systeme) {
  std::error_code ignore;
  const fs::path reel = fs::weakly_canonical(dossier, ignore), racine = fs::weakly_canonical(systeme, ignore);
  auto d = reel.begin();
  for (auto r = racine.begin(); r != racine.end(); ++r, ++d) {
    if (r->empty()) continue;  // the end of a path written with its final separator
    if (d == reel.end()) return false;
#ifdef _WIN32
    if (_wcsicmp(d->c_str(), r->c_str()) != 0) return false;
#else
    if (*d != *r) return false;
#endif
  }
  return true;
}

bool Convient(std::string_view dossier, const std::vector<std::string>& systeme) {
  if (dossier.empty() || !DossierInscriptible(CheminNatif(dossier))) return false;
  for (const std::string& s : systeme)
    if (!s.empty() && Dans(CheminNatif(dossier), CheminNatif(s))) return false;
  return true;
}

}  // namespace

std::string DossierOuvertureInitial(std::string_view programme, std::string_view documents, std::string_view maison,
                                    const std::vector<std::string>& systeme) {
  if (Convient(programme, systeme)) return std::string(programme);
  std::error_code ignore;
  if (!documents.empty() && fs::is_directory(CheminNatif(documents), ignore)) return std::string(documents);
  return std::string(maison);
}

}  // namespace obitrans
