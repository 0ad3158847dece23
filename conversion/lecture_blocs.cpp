#include "lecture_blocs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace obitrans {

namespace {

// Room for `besoin` bytes; the string only grows, so its bytes are never
// cleared again from one block to the next.
char* Place(std::string& octets, std::size_t besoin) {
  if (octets.size() < besoin) octets.resize(std::max(besoin, octets.size() * 2));
  return octets.data();
}

}  // namespace

bool LectureBlocs::Remplit(BlocActes& bloc) {
  if (restants_ <= 0) return false;
  bloc.premier = prochain_;
  std::string& octets = bloc.octets;
  std::size_t n = reste_.size();
  std::memcpy(Place(octets, n + taille_ + 1), reste_.data(), n);
  reste_.clear();
  // Read until the block holds a whole line: the held start has no LF.
  std::size_t dernierLf = std::string_view::npos;
  while (!finFichier_ && dernierLf == std::string_view::npos) {
    const std::size_t lus = entree_.LitBrut(Place(octets, n + taille_ + 1) + n, taille_);
    if (lus == 0) {
      finFichier_ = true;
      break;
    }
    dernierLf = std::string_view(octets.data() + n, lus).rfind('\n');
    if (dernierLf != std::string_view::npos) dernierLf += n;
    n += lus;
  }
  if (dernierLf != std::string_view::npos) {
    reste_.assign(octets, dernierLf + 1, n - dernierLf - 1);
    n = dernierLf + 1;
  } else if (n > 0) {
    octets[n++] = '\n';  // the last line, without its line end, is still a line
  }
  auto lignes = static_cast<std::int64_t>(std::count(octets.data(), octets.data() + n, '\n'));
  if (lignes > restants_) {
    // Lines added since the count are not read.
    const char* lf = octets.data() - 1;
    for (std::int64_t k = 0; k < restants_; ++k)
      lf = static_cast<const char*>(std::memchr(lf + 1, '\n', static_cast<std::size_t>(octets.data() + n - lf - 1)));
    n = static_cast<std::size_t>(lf + 1 - octets.data());
    lignes = restants_;
  } else if (finFichier_ && reste_.empty() && lignes < restants_) {
    // The file shrank since it was counted: the missing records are empty lines.
    const auto vides = static_cast<std::size_t>(std::min<std::int64_t>(restants_ - lignes, static_cast<std::int64_t>(taille_)));
    std::memset(Place(octets, n + vides) + n, '\n', vides);
    n += vides;
    lignes += static_cast<std::int64_t>(vides);
  }
  bloc.taille = n;
  prochain_ += lignes;
  restants_ -= lignes;
  return true;
}

}  // namespace obitrans
