/*
 * Builds the flat table once from the communes, hashing each packed code to a slot and appending
 * its ready-made texts to one shared string, so that a lookup only probes and slices.
 */
#include "index_lieux.h"

#include <algorithm>
#include <bit>

#include "octets.h"

namespace obitrans {

IndexLieux::IndexLieux(const TableCommunes& communes) {
  // A power of two, at most half full: probes stay short.
  const std::size_t taille = std::bit_ceil(std::max<std::size_t>(16, communes.Taille() * 2));
  cases_.resize(taille);
  masque_ = taille - 1;
  // The shift leaves the top bits of the hash product as slot number: 16 slots give 60, hence 0 to
  // 15.
  decalage_ = 64 - std::countr_zero(taille);
  textes_.reserve(communes.Taille() * 64);
  const auto ajoute = [this](std::string_view texte) {
    const auto debut = static_cast<std::uint32_t>(textes_.size());
    textes_.append(texte);
    return debut;
  };
  for (const Commune& entree : communes.Entrees()) {
    if (entree.code.size() > kLongueurMax) continue;
    const std::uint64_t cle = Cle(entree.code);
    std::size_t i = Case(cle);
    while (cases_[i].cle != 0 && cases_[i].cle != cle) i = (i + 1) & masque_;
    if (cases_[i].cle == cle) continue;
    // The table's own lookup picks the winner among duplicates, so later entries with the same
    // code can be skipped above.
    const Commune& c = *communes.Cherche(entree.code);
    Lieu& lieu = cases_[i];
    lieu.cle = cle;
    lieu.deces = ajoute(c.code);
    ajoute(";");
    ajoute(c.nom);
    ajoute(";");
    // The department is a slice of the death text, not a second copy.
    lieu.dept = ajoute(c.dept);
    lieu.longueurDept = static_cast<std::uint32_t>(c.dept.size());
    ajoute(";");
    ajoute(c.libelle);
    ajoute(";D;");
    lieu.longueurDeces = static_cast<std::uint32_t>(textes_.size()) - lieu.deces;
    lieu.naissance = ajoute(c.nom);
    ajoute(" (");
    ajoute(c.dept);
    ajoute(")");
    lieu.longueurNaissance = static_cast<std::uint32_t>(textes_.size()) - lieu.naissance;
    lieu.etranger = CompareOctets(c.dept, "980") > 0;
  }
}

}  // namespace obitrans
