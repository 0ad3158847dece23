// From place codes to what the import line needs: legacy codes corrected,
// communes looked up, the birth place text built.
#pragma once

#include <string>
#include <string_view>

#include "tables_lieux.h"

namespace obitrans {

// A legacy lookup: the code under which the communes table knows the place,
// or the code unchanged when its table does not hold it.
std::string_view CodeCorse(const TablesLieux& tables, std::string_view code);
std::string_view CodeSeine(const TablesLieux& tables, std::string_view code);
std::string_view CodeYvelines(const TablesLieux& tables, std::string_view code);

// Corsica ("20"), then Seine ("750"), then Yvelines ("78"), each test on the
// code as the previous one left it.
void CorrigeCode(const TablesLieux& tables, std::string& code);

// What the communes table says of both places; views into the table, or the
// defaults "Inconnue", "00", "Inconnu" for a code it lacks.
struct LieuxActe {
  std::string_view nomNaissance = "Inconnue", deptNaissance = "00";
  std::string_view nomDeces = "Inconnue", deptDeces = "00", libelleDeces = "Inconnu";
  bool decesTrouve = false;
};
LieuxActe ChercheCommunes(const TableCommunes& communes, std::string_view codeNaissance,
                          std::string_view codeDeces);

// "nom (dept)" from the table, or, for a department sorting after "980"
// (births abroad) when the deaths file gives a country, "commune (pays)"
// from the deaths file; `pays` as converted.
void LieuNaissance(std::string_view nom, std::string_view dept, std::string_view commune,
                   std::string_view pays, std::string& sortie);

}  // namespace obitrans
