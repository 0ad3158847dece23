// An index from a place code to a position in a table's entries: open
// addressing over one flat array of 16-byte slots. A code of up to seven
// bytes is packed whole into the slot's key, so that finding it reads the
// slot and nothing else; a longer code keys by its hash and is checked
// against the entry.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "memoire.h"

namespace obitrans {

class IndexCodes {
 public:
  static constexpr std::uint32_t kAbsent = UINT32_MAX;

  // The key of `code`: its bytes and its length plus one in the top byte, so
  // that no code packs to 0 and codes of different lengths never meet. A
  // longer code: the top byte 0xFF and 56 bits of its hash.
  static std::uint64_t Cle(std::string_view code) {
    const std::size_t n = code.size();
    if (n <= 7) {
      // The bytes in two reads that overlap, never past the code: a code of
      // five bytes, most of them, costs no loop.
      const auto* const s = reinterpret_cast<const unsigned char*>(code.data());
      std::uint64_t octets = 0;
      if (n >= 4) {
        std::uint32_t debut, fin;
        std::memcpy(&debut, s, 4);
        std::memcpy(&fin, s + n - 4, 4);
        octets = debut | std::uint64_t{fin} << (8 * (n - 4));
      } else if (n > 0) {
        octets = s[0] | std::uint64_t{s[n / 2]} << (8 * (n / 2)) | std::uint64_t{s[n - 1]} << (8 * (n - 1));
      }
      return static_cast<std::uint64_t>(n + 1) << 56 | octets;
    }
    std::uint64_t h = 14695981039346656037u;  // FNV-1a
    for (const char c : code) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return (std::uint64_t{0xFF} << 56) | (h >> 8);
  }

  // Room for `nombre` codes without growing.
  void Reserve(std::size_t nombre) {
    if (PlusQueRempli(nombre)) Replace(std::bit_ceil(nombre * 4 / 3 + 1));
  }

  // Records `position` for `code`. When the code is already there, the later
  // position replaces it only if `remplace`. `codeDe(position)` gives the code
  // of an entry already recorded.
  template <typename CodeDe>
  void Ajoute(std::string_view code, std::uint32_t position, bool remplace, CodeDe codeDe) {
    if (PlusQueRempli(occupees_ + 1)) Replace(Taille() == 0 ? 64 : Taille() * 2);
    const std::uint64_t cle = Cle(code);
    Case& c = Cases()[Sonde(code, cle, codeDe)];
    if (c.cle == 0) {
      ++occupees_;
      c = {cle, position};
    } else if (remplace) {
      c.position = position;
    }
  }

  // The position recorded for `code` (whose key is `cle`), or kAbsent.
  template <typename CodeDe>
  std::uint32_t Cherche(std::string_view code, std::uint64_t cle, CodeDe codeDe) const {
    if (Taille() == 0) return kAbsent;
    const Case& c = Cases()[Sonde(code, cle, codeDe)];
    return c.cle == 0 ? kAbsent : c.position;
  }
  template <typename CodeDe>
  std::uint32_t Cherche(std::string_view code, CodeDe codeDe) const {
    return Cherche(code, Cle(code), codeDe);
  }

  // Asks the processor to fetch the slot of `cle` ahead of its lookup.
  void Anticipe(std::uint64_t cle) const {
#if defined(__GNUC__)
    if (Taille() > 0) __builtin_prefetch(&Cases()[Depart(cle)]);
#endif
  }

 private:
  struct Case {
    std::uint64_t cle;  // 0: an empty slot
    std::uint32_t position;
  };

  std::size_t Depart(std::uint64_t cle) const {
    return static_cast<std::size_t>((cle * 0x9E3779B97F4A7C15u) >> decalage_);
  }

  // The slot holding `code`, or the empty slot where it would go.
  template <typename CodeDe>
  std::size_t Sonde(std::string_view code, std::uint64_t cle, CodeDe codeDe) const {
    const std::size_t masque = Taille() - 1;
    for (std::size_t i = Depart(cle);; i = (i + 1) & masque) {
      const Case& c = Cases()[i];
      if (c.cle == 0 || (c.cle == cle && (code.size() <= 7 || codeDe(c.position) == code))) return i;
    }
  }

  // The array is a power of two, at most three quarters full: with four
  // slots to a cache line, a lookup rarely reads a second line.
  bool PlusQueRempli(std::size_t occupees) const { return occupees * 4 > Taille() * 3; }

  // A new array of `taille` slots (a zero key is an empty slot), every code
  // re-placed in it.
  void Replace(std::size_t taille) {
    const ZoneMemoire anciennes(std::move(zone_));
    const auto* const ancien = reinterpret_cast<const Case*>(anciennes.Donnees());
    zone_ = ZoneMemoire(taille * sizeof(Case));
    decalage_ = 64 - std::countr_zero(taille);
    Case* const cases = Cases();
    for (std::size_t k = 0; k < anciennes.Taille() / sizeof(Case); ++k) {
      if (ancien[k].cle == 0) continue;
      std::size_t i = Depart(ancien[k].cle);
      while (cases[i].cle != 0) i = (i + 1) & (taille - 1);
      cases[i] = ancien[k];
    }
  }

  Case* Cases() const { return reinterpret_cast<Case*>(zone_.Donnees()); }
  std::size_t Taille() const { return zone_.Taille() / sizeof(Case); }

  ZoneMemoire zone_;  // the slots
  std::size_t occupees_ = 0;
  int decalage_ = 64;
};

}  // namespace obitrans
