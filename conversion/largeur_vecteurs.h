// The width of vector the byte scans read with (a record line's masks, the
// line counts): the widest this processor has, chosen when first asked,
// unless a test imposes another to hold them all to the same results.
#pragma once

namespace obitrans {

enum class Largeur { Octet, Sse2, Avx2, Avx512 };

// Whether this build and this processor run `largeur`.
bool LargeurDisponible(Largeur largeur);
Largeur LargeurEnCours();
// False, and nothing changed, for a width that is not available.
bool ImposeLargeur(Largeur largeur);

}  // namespace obitrans
