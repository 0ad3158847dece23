// The error lines as the error box shows them. Lines come one at a time, in
// the Windows-1252 bytes the core writes; the box keeps at most
// kMaxLignesErreurs of them and kMaxOctetsErreurs of text, each cut to
// kMaxOctetsLigne, then one line saying how many more there were, so that
// a file of millions of bad records, or of endless names, cannot fill the
// memory (a toolkit takes several times the text's size to lay it out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace obitrans {

inline constexpr std::int64_t kMaxLignesErreurs = 100'000;
inline constexpr std::size_t kMaxOctetsErreurs = std::size_t{16} << 20;
inline constexpr std::size_t kMaxOctetsLigne = 1'000;  // in Windows-1252, the last one "…"

class ErreursAffichees {
 public:
  void Vide();
  void Ajoute(std::string_view ligneWindows1252);

  // Lines received since the list was last emptied, kept or not.
  std::int64_t Nombre() const { return gardees_ + enPlus_; }
  // The box's text, UTF-8, one line each, then "… et N lignes de plus".
  std::string Texte() const;

 private:
  std::string texte_;  // the kept lines, UTF-8, separated by "\n"
  std::int64_t gardees_ = 0;
  std::int64_t enPlus_ = 0;
};

}  // namespace obitrans
