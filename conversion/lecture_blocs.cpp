#include "lecture_blocs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "balayage_ligne.h"
#include "octets.h"

namespace obitrans {

bool LectureBlocs::Remplit(BlocActes& bloc) {
  bloc.premier = prochain_;
  return Remplit(bloc.octets) > 0;
}

std::int64_t LectureBlocs::Remplit(TamponOctets& tampon) {
  if (restants_ == 0) return 0;
  const bool compte = restants_ > 0;
  tampon.Vide();
  std::size_t n = reste_.size();
  // Room for a short held start without growing, block after block, and one
  // byte more than read: the LF a last line may need.
  char* const debut = tampon.Reserve(taille_ + std::max(n, taille_ / 16) + 1);
  if (n > 0) std::memcpy(debut, reste_.data(), n);
  reste_.clear();
  // Read until the block holds a whole line; lines held back from the last
  // block are taken before anything more is read. Only the bytes just read
  // are searched: a long line costs its length, not its length squared.
  const std::size_t longueurMax = entree_.LongueurMax();
  std::size_t dernierLf = std::string_view(tampon.Donnees(), n).rfind('\n');
  for (bool suite = false; !finFichier_ && dernierLf == std::string_view::npos; suite = true) {
    if (n > longueurMax) {
      // Too long to be held: its start stands for it, the rest is passed over.
      n = longueurMax + 1;
      finFichier_ = !entree_.PasseLigne(verifie_);
      break;
    }
    // Reading on without handing out a block: a stop request does not wait
    // for the line's end.
    if (suite && verifie_) verifie_();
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
  if (n == 0 && !compte) return 0;
  tampon.FixeTaille(n);
  char* octets = tampon.Reserve(n + 1);
  if (dernierLf != std::string_view::npos) {
    reste_.assign(octets + dernierLf + 1, n - dernierLf - 1);
    n = dernierLf + 1;
  } else if (n > 0) {
    octets[n++] = '\n';  // the last line, without its line end, is still a line
  }
  auto lignes = static_cast<std::int64_t>(CompteOctet(std::string_view(octets, n), '\n'));
  // A block holds at most kActesParBloc lines: short records that each add
  // error lines must not fill the memory with them.
  const std::int64_t plafond = compte ? std::min(restants_, kActesParBloc) : kActesParBloc;
  if (lignes > plafond) {
    const char* lf = octets - 1;
    for (std::int64_t k = 0; k < plafond; ++k)
      lf = static_cast<const char*>(std::memchr(lf + 1, '\n', static_cast<std::size_t>(octets + n - lf - 1)));
    const auto coupe = static_cast<std::size_t>(lf + 1 - octets);
    // Lines past the count were added since: they are not read.
    if (!compte || plafond < restants_) reste_.insert(0, octets + coupe, n - coupe);
    n = coupe;
    lignes = plafond;
  } else if (compte && finFichier_ && reste_.empty() && lignes < plafond) {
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
  if (compte) restants_ -= lignes;
  return lignes;
}

}  // namespace obitrans
