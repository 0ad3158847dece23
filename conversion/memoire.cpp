#include "memoire.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace obitrans {

namespace {

#ifdef __linux__
constexpr std::size_t kGrandePage = std::size_t{2} << 20;
// Below this a zone takes ordinary pages. A first touch of an ordinary page
// can cost as much as clearing thirty of them (some 12 us in a virtual
// machine, against some 80 us for a whole large page): a block's buffers,
// from 128 KB, are worth a large page each despite the memory it holds.
constexpr std::size_t kSeuilGrandesPages = std::size_t{128} << 10;
#endif

}  // namespace

ZoneMemoire::ZoneMemoire(std::size_t taille) : taille_(taille) {
  if (taille == 0) return;
#ifdef __linux__
  if (taille >= kSeuilGrandesPages) {
    // Whole large pages, the first on a boundary of one: map one more and trim.
    const std::size_t arrondie = (taille + kGrandePage - 1) / kGrandePage * kGrandePage;
    void* carte = mmap(nullptr, arrondie + kGrandePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (carte == MAP_FAILED) throw std::bad_alloc();
    auto* debut = static_cast<char*>(carte);
    const std::size_t avant = (kGrandePage - reinterpret_cast<std::uintptr_t>(debut) % kGrandePage) % kGrandePage;
    if (avant > 0) munmap(debut, avant);
    munmap(debut + avant + arrondie, kGrandePage - avant);
    octets_ = debut + avant;
    projetee_ = arrondie;
    madvise(octets_, arrondie, MADV_HUGEPAGE);  // advice only: without it, ordinary pages
    return;
  }
#endif
  // calloc, not new: fresh memory from the system is zero already, and
  // calloc knows not to touch it.
  octets_ = static_cast<char*>(std::calloc(taille, 1));
  if (octets_ == nullptr) throw std::bad_alloc();
}

ZoneMemoire::~ZoneMemoire() { Libere(); }

ZoneMemoire::ZoneMemoire(ZoneMemoire&& autre) noexcept
    : octets_(std::exchange(autre.octets_, nullptr)),
      taille_(std::exchange(autre.taille_, 0)),
      projetee_(std::exchange(autre.projetee_, 0)) {}

ZoneMemoire& ZoneMemoire::operator=(ZoneMemoire&& autre) noexcept {
  if (this != &autre) {
    Libere();
    octets_ = std::exchange(autre.octets_, nullptr);
    taille_ = std::exchange(autre.taille_, 0);
    projetee_ = std::exchange(autre.projetee_, 0);
  }
  return *this;
}

void ZoneMemoire::Libere() {
#ifdef __linux__
  if (projetee_ > 0) {
    munmap(octets_, projetee_);
    octets_ = nullptr;
    return;
  }
#endif
  std::free(octets_);
  octets_ = nullptr;
}

}  // namespace obitrans
