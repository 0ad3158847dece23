// Bytes appended to a buffer that is never cleared: the fast path formats
// its lines straight into it, a few bytes at a time, and the blocks are read
// straight into one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "memoire.h"

namespace obitrans {

class TamponOctets {
 public:
  // The buffer holding at least `total` bytes, the first Taille() kept.
  char* Reserve(std::size_t total) {
    if (total > octets_.Taille()) {
      ZoneMemoire octets(std::max(total, octets_.Taille() * 2));
      if (taille_ > 0) std::memcpy(octets.Donnees(), octets_.Donnees(), taille_);
      octets_ = std::move(octets);
    }
    return octets_.Donnees();
  }
  // Room for `n` more bytes; write them from the pointer, then Avance.
  char* Place(std::size_t n) { return Reserve(taille_ + n) + taille_; }
  void Avance(const char* fin) { taille_ = static_cast<std::size_t>(fin - octets_.Donnees()); }
  void Ajoute(std::string_view texte) {
    if (texte.empty()) return;
    std::memcpy(Place(texte.size()), texte.data(), texte.size());
    taille_ += texte.size();
  }
  void FixeTaille(std::size_t taille) { taille_ = taille; }
  void Vide() { taille_ = 0; }
  std::size_t Taille() const { return taille_; }
  std::size_t Capacite() const { return octets_.Taille(); }
  char* Donnees() { return octets_.Donnees(); }
  std::string_view Vue() const { return std::string_view(octets_.Donnees(), taille_); }

 private:
  ZoneMemoire octets_;
  std::size_t taille_ = 0;
};

// Asks the processor for the cache line `loin` bytes past `p` before writing
// it. A block's buffers are read by the thread that writes them out, on
// another core, before they are filled again: a store to a line that core
// still holds would wait for it to let go, one line after another, where a
// request made ahead waits alongside the work. Only a hint, never a fault:
// the address may lie past the buffer's end, and is worked out as a number
// for that reason.
inline void AnticipeEcriture(const void* p, std::size_t loin) {
  const std::uintptr_t adresse = reinterpret_cast<std::uintptr_t>(p) + loin;
#if defined(__GNUC__) && defined(__x86_64__)
  __asm__("prefetchw (%0)" ::"r"(adresse));
#elif defined(__GNUC__)
  __builtin_prefetch(reinterpret_cast<const void*>(adresse), 1);
#endif
}

// Copies a short text and moves `o` past it. Fixed-size moves, overlapping
// at the end, never a call to memcpy: the fields of a line are a few bytes
// each, and a call per field would cost more than the copy.
inline void Copie(char*& o, std::string_view texte) {
  const char* s = texte.data();
  const std::size_t n = texte.size();
  if (n >= 8) {
    std::size_t k = 0;
    for (; k + 8 < n; k += 8) std::memcpy(o + k, s + k, 8);
    std::memcpy(o + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t debut, fin;
    std::memcpy(&debut, s, 4);
    std::memcpy(&fin, s + n - 4, 4);
    std::memcpy(o, &debut, 4);
    std::memcpy(o + n - 4, &fin, 4);
  } else if (n > 0) {
    o[0] = s[0];
    o[n / 2] = s[n / 2];
    o[n - 1] = s[n - 1];
  }
  o += n;
}

}  // namespace obitrans
