#include "lecture_blocs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "balayage_ligne.h"
#include "octets.h"

namespace obitrans {

bool LectureBlocs::Remplit(BlocActes& bloc) {
  if (restants_ <= 0) return false;
  bloc.premier = prochain_;
  TamponOctets& tampon = bloc.octets;
  tampon.Vide();
  std::size_t n = reste_.size();
  // Room for a short held start without growing, block after block, and one
  // byte more than read: the LF a last line may need.
  char* const debut = tampon.Reserve(taille_ + std::max(n, taille_ / 16) + 1);
  if (n > 0) std::memcpy(debut, reste_.data(), n);
  reste_.clear();
  // Read until the block holds a whole line; lines held back from the last
  // block are taken before anything more is read.
  std::size_t dernierLf = std::string_view(tampon.Donnees(), n).rfind('\n');
  while (!finFichier_ && dernierLf == std::string_view::npos) {
    tampon.FixeTaille(n);  // kept if the buffer grows
    const std::size_t lus = entree_.LitBrut(tampon.Reserve(n + taille_ + 1) + n, taille_);
    if (lus == 0) {
      finFichier_ = true;
      break;
    }
    dernierLf = std::string_view(tampon.Donnees() + n, lus).rfind('\n');
    if (dernierLf != std::string_view::npos) dernierLf += n;
    n += lus;
  }
  tampon.FixeTaille(n);
  char* octets = tampon.Reserve(n + 1);
  if (dernierLf != std::string_view::npos) {
    reste_.assign(octets + dernierLf + 1, n - dernierLf - 1);
    n = dernierLf + 1;
  } else if (n > 0) {
    octets[n++] = '\n';  // the last line, without its line end, is still a line
  }
  auto lignes = static_cast<std::int64_t>(CompteOctet(std::string_view(octets, n), '\n'));
  // A block holds at most kActesParBloc records: short lines that each add
  // error lines must not fill the memory with them.
  const std::int64_t plafond = std::min(restants_, kActesParBloc);
  if (lignes > plafond) {
    const char* lf = octets - 1;
    for (std::int64_t k = 0; k < plafond; ++k)
      lf = static_cast<const char*>(std::memchr(lf + 1, '\n', static_cast<std::size_t>(octets + n - lf - 1)));
    const auto coupe = static_cast<std::size_t>(lf + 1 - octets);
    // Lines past the count were added since: they are not read.
    if (plafond < restants_) reste_.insert(0, octets + coupe, n - coupe);
    n = coupe;
    lignes = plafond;
  } else if (finFichier_ && reste_.empty() && lignes < plafond) {
    // The file shrank since it was counted: the missing records are empty lines.
    const auto vides = static_cast<std::size_t>(plafond - lignes);
    tampon.FixeTaille(n);
    std::memset(tampon.Reserve(n + vides) + n, '\n', vides);
    n += vides;
    lignes += static_cast<std::int64_t>(vides);
  }
  tampon.FixeTaille(n);
  tampon.Reserve(n + kMargeLecture);  // the fast reading looks a little past each line
  prochain_ += lignes;
  restants_ -= lignes;
  return true;
}

}  // namespace obitrans
