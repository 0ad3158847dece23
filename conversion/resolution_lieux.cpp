#include "resolution_lieux.h"

#include "octets.h"

namespace obitrans {
namespace {

std::string_view Corrige(const TableCorrespondances& table, std::string_view code) {
  const std::string* nouveau = table.Cherche(code);
  return nouveau ? std::string_view(*nouveau) : code;
}

}  // namespace

std::string_view CodeCorse(const TablesLieux& tables, std::string_view code) { return Corrige(tables.corse, code); }
std::string_view CodeSeine(const TablesLieux& tables, std::string_view code) { return Corrige(tables.seine, code); }
std::string_view CodeYvelines(const TablesLieux& tables, std::string_view code) {
  return Corrige(tables.yvelines, code);
}

void CorrigeCode(const TablesLieux& tables, std::string& code) {
  // assign() copes with a view of `code` itself, the lookup's answer when the
  // table lacks the code.
  if (CommencePar(code, "20")) code.assign(CodeCorse(tables, code));
  if (CommencePar(code, "750")) code.assign(CodeSeine(tables, code));
  if (CommencePar(code, "78")) code.assign(CodeYvelines(tables, code));
}

LieuxActe ChercheCommunes(const TableCommunes& communes, std::string_view codeNaissance,
                          std::string_view codeDeces) {
  LieuxActe lieux;
  if (const std::optional<Commune> naissance = communes.Cherche(codeNaissance)) {
    lieux.nomNaissance = naissance->nom;
    lieux.deptNaissance = naissance->dept;
  }
  if (const std::optional<Commune> deces = communes.Cherche(codeDeces)) {
    lieux.nomDeces = deces->nom;
    lieux.deptDeces = deces->dept;
    lieux.libelleDeces = deces->libelle;
    lieux.decesTrouve = true;
  }
  return lieux;
}

void LieuNaissance(std::string_view nom, std::string_view dept, std::string_view commune,
                   std::string_view pays, std::string& sortie) {
  // Without a country (INSEE gives none for the overseas collectivities),
  // "Noumea ()" would say less than the table's "Nouméa (988)".
  const bool etranger = CompareOctets(dept, "980") > 0 && !pays.empty();
  sortie.assign(etranger ? commune : nom).append(" (").append(etranger ? pays : dept).append(")");
}

}  // namespace obitrans
