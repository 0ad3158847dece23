#include "memoire.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <mutex>

#include <sys/mman.h>
#endif

namespace obitrans {

#ifdef __linux__

// A run of whole large pages, handed out from its start and never handed out
// twice, so that every zone is fresh memory, all zero; given back to the
// system when its last zone goes.
struct ZoneMemoire::Morceau {
  char* debut;
  std::size_t taille, donnes = 0;
  int vivantes = 0;
};

namespace {

constexpr std::size_t kGrandePage = std::size_t{2} << 20;
// Below this a zone takes ordinary pages. A first touch of an ordinary page
// can cost as much as clearing thirty of them (some 12 us in a virtual
// machine, against some 80 us for a whole large page): a block's buffers,
// from 128 KB, are worth large pages, shared so that each clears 2 MB for
// several of them.
constexpr std::size_t kSeuilGrandesPages = std::size_t{128} << 10;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSousAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kSousAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kSousAddressSanitizer = false;
#endif
// Zones never share a page of 4 KB: two threads writing side by side would
// pass their cache lines back and forth.
constexpr std::size_t kAlignement = 4096;

std::size_t Arrondie(std::size_t taille, std::size_t pas) { return (taille + pas - 1) / pas * pas; }

using Morceau = ZoneMemoire::Morceau;

Morceau* NouveauMorceau(std::size_t taille) {
  // Whole large pages, the first on a boundary of one: map one more and trim.
  const std::size_t arrondie = Arrondie(taille, kGrandePage);
  void* carte = mmap(nullptr, arrondie + kGrandePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (carte == MAP_FAILED) throw std::bad_alloc();
  auto* debut = static_cast<char*>(carte);
  const std::size_t avant = (kGrandePage - reinterpret_cast<std::uintptr_t>(debut) % kGrandePage) % kGrandePage;
  if (avant > 0) munmap(debut, avant);
  munmap(debut + avant + arrondie, kGrandePage - avant);
  debut += avant;
  madvise(debut, arrondie, MADV_HUGEPAGE);  // advice only: without it, ordinary pages
  try {
    return new Morceau{debut, arrondie};
  } catch (...) {
    munmap(debut, arrondie);
    throw;
  }
}

void Supprime(Morceau* morceau) {
  munmap(morceau->debut, morceau->taille);
  delete morceau;
}

// The zones of every thread come from one run of pages at a time, the one
// with the most room left.
std::mutex verrouMorceaux;
Morceau* courant = nullptr;

char* Prend(std::size_t taille, Morceau*& morceau) {
  const std::size_t besoin = Arrondie(taille, kAlignement);
  const std::lock_guard garde(verrouMorceaux);
  if (courant == nullptr || courant->taille - courant->donnes < besoin) {
    Morceau* const nouveau = NouveauMorceau(besoin);
    if (courant == nullptr || nouveau->taille - besoin > courant->taille - courant->donnes) {
      courant = nouveau;  // the one it replaces goes with its last zone
    } else {
      // Made for this zone alone: the current run has more room left.
      nouveau->donnes = besoin;
      nouveau->vivantes = 1;
      morceau = nouveau;
      return nouveau->debut;
    }
  }
  char* const zone = courant->debut + courant->donnes;
  courant->donnes += besoin;
  ++courant->vivantes;
  morceau = courant;
  return zone;
}

void Rend(Morceau* morceau) {
  const std::lock_guard garde(verrouMorceaux);
  if (--morceau->vivantes > 0) return;
  if (morceau == courant) courant = nullptr;  // the current run too: memory nothing lies in goes back
  Supprime(morceau);
}

}  // namespace

#endif

ZoneMemoire::ZoneMemoire(std::size_t taille) : taille_(taille) {
  if (taille == 0) return;
#ifdef __linux__
  // Under AddressSanitizer every zone comes from calloc, which it watches:
  // a write past a zone into its neighbour in a shared run would go unseen.
  if (taille >= kSeuilGrandesPages && !kSousAddressSanitizer) {
    octets_ = Prend(taille, morceau_);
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
      morceau_(std::exchange(autre.morceau_, nullptr)) {}

ZoneMemoire& ZoneMemoire::operator=(ZoneMemoire&& autre) noexcept {
  if (this != &autre) {
    Libere();
    octets_ = std::exchange(autre.octets_, nullptr);
    taille_ = std::exchange(autre.taille_, 0);
    morceau_ = std::exchange(autre.morceau_, nullptr);
  }
  return *this;
}

void ZoneMemoire::Libere() {
#ifdef __linux__
  if (morceau_ != nullptr) {
    Rend(std::exchange(morceau_, nullptr));
    octets_ = nullptr;
    return;
  }
#endif
  std::free(octets_);
  octets_ = nullptr;
}

}  // namespace obitrans
