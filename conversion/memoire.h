// Large buffers of the run: the communes table, its index, the blocks. Each
// page of memory a program touches first costs the system a fault; on Linux a
// large zone is asked for in pages of 2 MB where the system lends them, one
// fault where there would be five hundred.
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

 private:
  void Libere();

  char* octets_ = nullptr;
  std::size_t taille_ = 0;
  std::size_t projetee_ = 0;  // the bytes mapped for it, 0 when it comes from new
};

}  // namespace obitrans
