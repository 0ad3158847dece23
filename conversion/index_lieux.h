// The communes table as the fast path reads it: one flat array of slots,
// each holding its code packed into 64 bits and the places of texts made when
// the index is built, so that a lookup costs one visit to memory. The texts
// are those of the import line: the death part up to the date, the birth
// place text "nom (dept)", and whether the department sorts after "980".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables_lieux.h"

namespace obitrans {

class IndexLieux {
 public:
  // A code of at most this many bytes fits a key; longer ones take the exact path.
  static constexpr std::size_t kLongueurMax = 7;

  struct Lieu {
    std::uint64_t cle = 0;  // 0: an empty slot
    std::uint32_t deces = 0, longueurDeces = 0;        // "code;nom;dept;libelle;D;"
    std::uint32_t naissance = 0, longueurNaissance = 0;  // "nom (dept)"
    std::uint32_t dept = 0, longueurDept = 0;
    bool etranger = false;  // dept sorts after "980": births abroad
  };

  // Duplicate codes are settled by the table's own lookup: the same entry wins.
  explicit IndexLieux(const TableCommunes& communes);

  // The slot of `code` (at most kLongueurMax bytes), or null when the table lacks it.
  const Lieu* Cherche(std::string_view code) const {
    const std::uint64_t cle = Cle(code);
    for (std::size_t i = Case(cle);; i = (i + 1) & masque_) {
      const Lieu& lieu = cases_[i];
      if (lieu.cle == cle) return &lieu;
      if (lieu.cle == 0) return nullptr;
    }
  }

  std::string_view TexteDeces(const Lieu& lieu) const { return Texte(lieu.deces, lieu.longueurDeces); }
  std::string_view TexteNaissance(const Lieu& lieu) const { return Texte(lieu.naissance, lieu.longueurNaissance); }
  std::string_view Dept(const Lieu& lieu) const { return Texte(lieu.dept, lieu.longueurDept); }

 private:
  // The bytes of the code, and its length plus one in the top byte, so that
  // no code packs to 0 and codes of different lengths never meet.
  static std::uint64_t Cle(std::string_view code) {
    std::uint64_t cle = static_cast<std::uint64_t>(code.size() + 1) << 56;
    for (std::size_t k = 0; k < code.size(); ++k)
      cle |= static_cast<std::uint64_t>(static_cast<unsigned char>(code[k])) << (8 * k);
    return cle;
  }
  std::size_t Case(std::uint64_t cle) const {
    return static_cast<std::size_t>((cle * 0x9E3779B97F4A7C15u) >> decalage_);
  }
  std::string_view Texte(std::uint32_t debut, std::uint32_t longueur) const {
    return std::string_view(textes_).substr(debut, longueur);
  }

  std::vector<Lieu> cases_;
  std::size_t masque_ = 0;
  int decalage_ = 64;
  std::string textes_;
};

}  // namespace obitrans
