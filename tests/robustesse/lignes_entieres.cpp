/*
 * Checks that a text consists only of whole import lines numbered from 1 without a gap, and counts
 * them as it goes.
 */
#include "lignes_entieres.h"

#include <string>

#include "octets.h"

namespace obitrans::test {

::testing::AssertionResult LignesEntieres(std::string_view contenu, std::int64_t& nombre) {
  nombre = 0;
  while (!contenu.empty()) {
    const std::size_t fin = contenu.find("\r\n");
    if (fin == std::string_view::npos)
      return ::testing::AssertionFailure() << "line " << nombre + 1 << " has no CR LF: it was cut";
    const std::string_view ligne = contenu.substr(0, fin);
    contenu.remove_prefix(fin + 2);
    ++nombre;
    std::string numero = ";";
    AjouteNombre(numero, nombre);
    numero += ';';
    if (!CommencePar(ligne, "NIMEGUEV3_BASE;\xA7") || ligne.size() < numero.size() ||
        ligne.substr(ligne.size() - numero.size()) != numero || ligne.find('\n') != std::string_view::npos)
      return ::testing::AssertionFailure() << "line " << nombre << " is not a whole import line";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace obitrans::test
