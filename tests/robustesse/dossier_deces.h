// A scratch folder for one conversion: the deaths file "deces.csv", the
// reference tables beside it, and the output file the program names.
#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "chemins.h"
#include "dossier_temporaire.h"
#include "fixtures_deces.h"
#include "noms_sortie.h"

namespace obitrans::test {

// Record `numero`: a death at 25056, the act numbered as the record.
inline std::string Acte(int numero) {
  const std::string acte = std::to_string(numero);
  return Enregistrement({"DUPONT*JEAN PIERRE/", "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", acte});
}

class DossierDeces : public ::testing::Test {
 protected:
  std::string CheminDeces() const { return dossier.DossierUtf8() + "deces.csv"; }
  std::filesystem::path CheminSortie() const {
    return CheminNatif(CheminSortieInitial(dossier.DossierUtf8(), "", "deces.csv"));
  }
  void EcritDeces(std::string_view octets) const { dossier.Ecrit("deces.csv", octets); }
  // One commune, where every record below dies.
  void EcritTablesSimples() const { EcritTables(dossier, "25056;Besan\xE7on;25;L25\r\n"); }

  DossierTemporaire dossier;
};

}  // namespace obitrans::test
