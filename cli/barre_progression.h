// The progress bar of a run on a terminal: drawn in place on one line, never
// more than twenty times a second, and taken off the screen while anything
// else is written there, so that no text lands on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace obitrans {

class BarreProgression {
 public:
  // Drawn on `journal` only when `active` (a terminal), within `largeur` columns.
  BarreProgression(std::ostream& journal, bool active, int largeur);

  // A run of `total` steps begins; a negative total is not known yet (the
  // records were not counted), and the bar follows the bytes read instead.
  void Demarre(std::int64_t total);
  // While the total is not known: `lus` bytes read of the file's `taille`.
  void Octets(std::uint64_t lus, std::uint64_t taille) {
    lus_ = lus;
    taille_ = taille;
  }
  // Called for every step: a count, and a look at the clock every kPas steps.
  void Avance(std::int64_t fait) {
    fait_ = fait;
    if (--avantHorloge_ <= 0) Consulte();
  }
  // Around a text written to the terminal: the bar leaves its line, then
  // comes back below the text.
  void Efface();
  void Retablit();
  // The run ended: the bar leaves the screen until the next one.
  void Arrete();

 private:
  static constexpr std::int64_t kPas = 1024;
  static constexpr std::int64_t kJamais = std::numeric_limits<std::int64_t>::max();
  static constexpr std::chrono::milliseconds kIntervalle{50};

  void Consulte();
  void Dessine();
  std::string Texte() const;

  std::ostream& journal_;
  const bool active_;
  const std::size_t largeur_;
  bool enCours_ = false;  // a run with a bar
  std::int64_t total_ = 0;
  std::int64_t fait_ = 0;
  std::uint64_t lus_ = 0, taille_ = 0;
  std::int64_t avantHorloge_ = kJamais;
  std::chrono::steady_clock::time_point dernierDessin_;
  std::string texte_;      // the bar as last drawn
  bool affichee_ = false;  // texte_ is on the screen
};

}  // namespace obitrans
