/*
 * Gives a Police its candidate font families and picks the first the caller's test accepts.
 */
#include "polices.h"

#include <algorithm>

namespace obitrans {

std::span<const std::string_view> Familles(Police police) {
  if (police == Police::Fenetre) return kFamillesFenetre;
  // The four Comic values share one list, whatever their size or style.
  return kFamillesComic;
}

std::optional<std::string_view> ChoisitFamille(std::span<const std::string_view> familles,
                                               const std::function<bool(std::string_view)>& convient) {
  const auto trouvee = std::find_if(familles.begin(), familles.end(), convient);
  // An empty list ends here too, `convient` never called.
  if (trouvee == familles.end()) return std::nullopt;
  return *trouvee;
}

}  // namespace obitrans
