// Each width of vector this processor has, imposed in turn on the scans, so
// that every one is held to the same results.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "largeur_vecteurs.h"

namespace obitrans::test {

inline constexpr std::initializer_list<Largeur> kToutesLargeurs = {Largeur::Octet, Largeur::Sse2, Largeur::Avx2,
                                                                   Largeur::Avx512};

// `essai()` under each of `largeurs` that the processor has; the width in
// force before is put back.
template <typename Essai>
void PourChaqueLargeur(Essai essai, std::initializer_list<Largeur> largeurs = kToutesLargeurs) {
  const Largeur avant = LargeurEnCours();
  for (const Largeur largeur : largeurs) {
    if (!ImposeLargeur(largeur)) continue;
    SCOPED_TRACE(testing::Message() << "width " << static_cast<int>(largeur));
    essai();
  }
  ImposeLargeur(avant);
}

}  // namespace obitrans::test
