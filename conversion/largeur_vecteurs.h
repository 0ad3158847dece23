// The width of vector the byte scans read with (a record line's masks, the
// line counts): the widest this processor has, chosen when first asked,
// unless a test imposes another to hold them all to the same results.
#pragma once

// SSE2 is always there on x86-64; the wider vectors are compiled in beside
// it, each in functions of their own, and run only where the processor has
// them.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define OBITRANS_SSE2 1
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define OBITRANS_AVX 1
#endif

namespace obitrans {

// Avx512: AVX-512BW with the byte compress of VBMI2 and BMI2's bit extract.
enum class Largeur { Octet, Sse2, Avx2, Avx512 };

// Whether this build and this processor run `largeur`.
bool LargeurDisponible(Largeur largeur);
Largeur LargeurEnCours();
// False, and nothing changed, for a width that is not available.
bool ImposeLargeur(Largeur largeur);

}  // namespace obitrans
