// An index from a place code to a position in a table's entries: open
// addressing over one flat array, so a lookup costs one probe in a small
// array and one visit to the entry it finds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace obitrans {

class IndexCodes {
 public:
  static constexpr std::uint32_t kAbsent = UINT32_MAX;

  // Records `position` for `code`. When the code is already there, the later
  // position replaces it only if `remplace`. `codeDe(position)` gives the code
  // of an entry already recorded.
  template <typename CodeDe>
  void Ajoute(std::string_view code, std::uint32_t position, bool remplace, CodeDe codeDe) {
    if ((occupees_ + 1) * 2 > cases_.size()) Agrandit();
    const std::uint32_t empreinte = Empreinte(code);
    Case& c = cases_[Sonde(code, empreinte, codeDe)];
    if (c.position == kAbsent) {
      ++occupees_;
      c = {empreinte, position};
    } else if (remplace) {
      c.position = position;
    }
  }

  // The position recorded for `code`, or kAbsent.
  template <typename CodeDe>
  std::uint32_t Cherche(std::string_view code, CodeDe codeDe) const {
    if (cases_.empty()) return kAbsent;
    return cases_[Sonde(code, Empreinte(code), codeDe)].position;
  }

 private:
  struct Case {
    std::uint32_t empreinte = 0;
    std::uint32_t position = kAbsent;
  };

  // FNV-1a: codes are a few bytes long.
  static std::uint32_t Empreinte(std::string_view code) {
    std::uint32_t h = 2166136261u;
    for (char c : code) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
  }

  // The slot holding `code`, or the empty slot where it would go.
  template <typename CodeDe>
  std::size_t Sonde(std::string_view code, std::uint32_t empreinte, CodeDe codeDe) const {
    const std::size_t masque = cases_.size() - 1;
    for (std::size_t i = empreinte & masque;; i = (i + 1) & masque) {
      const Case& c = cases_[i];
      if (c.position == kAbsent || (c.empreinte == empreinte && codeDe(c.position) == code)) return i;
    }
  }

  // Doubles the array (a power of two, at most half full) and re-places every slot.
  void Agrandit() {
    std::vector<Case> anciennes(cases_.empty() ? 1024 : cases_.size() * 2);
    anciennes.swap(cases_);
    const std::size_t masque = cases_.size() - 1;
    for (const Case& c : anciennes) {
      if (c.position == kAbsent) continue;
      std::size_t i = c.empreinte & masque;
      while (cases_[i].position != kAbsent) i = (i + 1) & masque;
      cases_[i] = c;
    }
  }

  std::vector<Case> cases_;
  std::size_t occupees_ = 0;
};

}  // namespace obitrans
