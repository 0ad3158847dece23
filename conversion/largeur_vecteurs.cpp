#include "largeur_vecteurs.h"

#include <initializer_list>

namespace obitrans {

namespace {

Largeur LaPlusLarge() {
  for (const Largeur largeur : {Largeur::Avx512, Largeur::Avx2, Largeur::Sse2})
    if (LargeurDisponible(largeur)) return largeur;
  return Largeur::Octet;
}

Largeur& EnCours() {
  static Largeur largeur = LaPlusLarge();
  return largeur;
}

}  // namespace

bool LargeurDisponible(Largeur largeur) {
  switch (largeur) {
    case Largeur::Octet:
      return true;
    case Largeur::Sse2:
#ifdef OBITRANS_SSE2
      return true;
#else
      return false;
#endif
    case Largeur::Avx2:
    case Largeur::Avx512:
#ifdef OBITRANS_AVX
      __builtin_cpu_init();  // may be asked before the constructors that would call it
      // AVX-512 with the byte compress, which turns a line out of UTF-8 in one piece.
      return largeur == Largeur::Avx2 ? __builtin_cpu_supports("avx2")
                                      : __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
                                            __builtin_cpu_supports("bmi2");
#else
      return false;
#endif
  }
  return false;
}

Largeur LargeurEnCours() { return EnCours(); }

bool ImposeLargeur(Largeur largeur) {
  if (!LargeurDisponible(largeur)) return false;
  EnCours() = largeur;
  return true;
}

}  // namespace obitrans
