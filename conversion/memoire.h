// Large buffers of the run: the communes table, its index, the blocks. Each
// page of memory a program touches first costs the system a fault; on Linux a
// large zone is asked for in pages of 2 MB where the system lends them, one
// fault where there would be five hundred, and zones share those pages.
#pragma once

#include <cstddef>

namespace obitrans {

class ZoneMemoire {
 public:
  ZoneMemoire() = default;
  // `taille` bytes, all zero.
  explicit ZoneMemoire(std::size_t taille);
  ~ZoneMemoire();
  ZoneMemoire(ZoneMemoire&& autre) noexcept;
  ZoneMemoire& operator=(ZoneMemoire&& autre) noexcept;
  ZoneMemoire(const ZoneMemoire&) = delete;
  ZoneMemoire& operator=(const ZoneMemoire&) = delete;

  char* Donnees() const { return octets_; }
  std::size_t Taille() const { return taille_; }

  struct Morceau;  // large pages shared by several zones

 private:
  void Libere();

  char* octets_ = nullptr;
  std::size_t taille_ = 0;
  Morceau* morceau_ = nullptr;  // where it lies, none when it comes from calloc
};

}  // namespace obitrans
