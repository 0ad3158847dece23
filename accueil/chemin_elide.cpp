#include "chemin_elide.h"

#include <algorithm>
#include <vector>

namespace obitrans {

std::string CheminElide(std::string_view debut, std::string_view chemin,
                        const std::function<bool(std::string_view)>& tient) {
  std::string entier = std::string(debut).append(chemin);
  if (tient(entier)) return entier;

  // The names of the path, and the start kept whole: its separators and
  // root ("C:", "" before a leading "/", "\\server") up to the first name.
  constexpr std::string_view kSeparateurs = "/\\";
  const std::size_t premier = chemin.find_first_of(kSeparateurs);
  if (premier == std::string_view::npos) return entier;
  const char separateur = chemin[premier];
  std::vector<std::string_view> noms;
  for (std::size_t position = 0; position <= chemin.size();) {
    const std::size_t fin = std::min(chemin.find_first_of(kSeparateurs, position), chemin.size());
    if (fin > position) noms.push_back(chemin.substr(position, fin - position));
    position = fin + 1;
  }
  const std::size_t apresRacine = chemin.find_first_not_of(kSeparateurs, premier);
  const bool racineNommee = premier > 0;  // "C:\..." rather than "/home/..."
  const std::size_t gardes = racineNommee ? 2 : 1;  // "C:" and "Users", or "home"
  if (apresRacine == std::string_view::npos || noms.size() <= gardes + 1) return entier;
  const std::string_view tete = chemin.substr(0, chemin.find_first_of(kSeparateurs, apresRacine));

  // As many last names as fit, one at least.
  for (std::size_t derniers = noms.size() - gardes - 1;; --derniers) {
    std::string texte = std::string(debut).append(tete).append(1, separateur).append("…");
    for (std::size_t k = noms.size() - derniers; k < noms.size(); ++k) texte.append(1, separateur).append(noms[k]);
    if (derniers == 1 || tient(texte)) return texte;
  }
}

}  // namespace obitrans
