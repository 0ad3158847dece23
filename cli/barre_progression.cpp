/*
 * Turns step counts into a one-line text, redrawn over itself after a carriage return. Avance
 * counts down to Consulte, which reads the clock and may call Dessine; Dessine keeps what it wrote
 * so that Efface can blank that many columns. Without a bar, the countdown starts at kJamais.
 */
#include "barre_progression.h"

#include <algorithm>

namespace obitrans {

namespace {

constexpr int kCases = 25;

}  // namespace

// A width below 1 becomes 1, since a negative one would turn huge as std::size_t.
BarreProgression::BarreProgression(std::ostream& journal, bool active, int largeur)
    : journal_(journal), active_(active), largeur_(static_cast<std::size_t>(largeur > 1 ? largeur : 1)) {}

void BarreProgression::Demarre(std::int64_t total) {
  Arrete();
  enCours_ = active_ && total != 0;
  total_ = total;
  fait_ = 0;
  lus_ = taille_ = 0;
  // Drawn at the first step, then as the clock allows.
  avantHorloge_ = enCours_ ? 1 : kJamais;
}

void BarreProgression::Consulte() {
  avantHorloge_ = kPas;
  const auto maintenant = std::chrono::steady_clock::now();
  // A bar taken off by Efface is redrawn without waiting for the interval.
  if (affichee_ && maintenant - dernierDessin_ < kIntervalle) return;
  dernierDessin_ = maintenant;
  Dessine();
}

void BarreProgression::Dessine() {
  texte_ = Texte();
  journal_ << '\r' << texte_ << std::flush;
  affichee_ = true;
}

// "[######                   ] 162500 / 650000", the numbers alone on a
// narrow terminal: a line that wrapped could not be drawn over. Without a
// total, "[######                   ] 162500", the bar as far as the bytes read.
std::string BarreProgression::Texte() const {
  const bool compte = total_ > 0;
  const std::string nombres = std::to_string(fait_) + (compte ? " / " + std::to_string(total_) : "");
  // 162500 * 25 / 650000 gives 6 cells, rounded down; with neither total nor size, none.
  const std::int64_t part = compte          ? fait_ * kCases / total_
                            : taille_ > 0 ? static_cast<std::int64_t>(std::min(lus_, taille_) * kCases / taille_)
                                          : 0;
  const int plein = static_cast<int>(std::clamp<std::int64_t>(part, 0, kCases));
  std::string texte(1, '[');
  texte.append(static_cast<std::size_t>(plein), '#').append(static_cast<std::size_t>(kCases - plein), ' ');
  texte.append("] ").append(nombres);
  // Strictly shorter: on 80 columns at most 79 are filled, so the cursor stays on the line.
  if (texte.size() < largeur_) return texte;
  return nombres.size() < largeur_ ? nombres : std::string();
}

void BarreProgression::Efface() {
  if (!affichee_) return;
  journal_ << '\r' << std::string(texte_.size(), ' ') << '\r' << std::flush;
  affichee_ = false;
}

void BarreProgression::Retablit() {
  if (enCours_ && !affichee_) Dessine();
}

void BarreProgression::Arrete() {
  Efface();
  enCours_ = false;
  avantHorloge_ = kJamais;
}

}  // namespace obitrans
