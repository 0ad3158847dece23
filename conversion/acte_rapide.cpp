#include "acte_rapide.h"

#include "octets.h"
#include "personne.h"
#include "resolution_lieux.h"

namespace obitrans {

namespace {

// CorrigeCode, as a view: into the field, or into a legacy table.
std::string_view CodeCorrige(const TablesLieux& tables, std::string_view code) {
  if (CommencePar(code, "20")) code = CodeCorse(tables, code);
  if (CommencePar(code, "750")) code = CodeSeine(tables, code);
  if (CommencePar(code, "78")) code = CodeYvelines(tables, code);
  return code;
}

// YYYYMMDD as DD/MM/YYYY; the caller has checked the 8 bytes.
void AjouteDate(std::string& sortie, std::string_view date) {
  const char jjmmaaaa[10] = {date[6], date[7], '/', date[4], date[5], '/', date[0], date[1], date[2], date[3]};
  sortie.append(jjmmaaaa, sizeof jjmmaaaa);
}

constexpr std::string_view kInconnue = "Inconnue (00)";

}  // namespace

bool EcritActeRapide(const ChampsActe& champs, long long numero, const ReglesActes& regles,
                     BrouillonActe& brouillon, std::string& sortie, ActeRapide& acte) {
  const std::string_view dateNaissance = champs[3], dateDeces = champs[7];
  if (dateNaissance.size() < 8 || dateDeces.size() < 8) return false;
  const std::string_view codeNaissance = CodeCorrige(regles.tables, champs[4]);
  std::string_view codeDeces = CodeCorrige(regles.tables, champs[8]);
  if (codeDeces.empty()) codeDeces = "00000";
  if (codeNaissance.size() > IndexLieux::kLongueurMax || codeDeces.size() > IndexLieux::kLongueurMax) return false;
  const IndexLieux::Lieu* deces = regles.index.Cherche(codeDeces);
  if (deces == nullptr) return false;
  const IndexLieux::Lieu* naissance = regles.index.Cherche(codeNaissance);

  const IndexLieux& index = regles.index;
  acte.codeDeces = index.TexteDeces(*deces).substr(0, codeDeces.size());
  acte.ecrit = !regles.filtre || index.Dept(*deces) == regles.departement ||
               (naissance ? index.Dept(*naissance) : std::string_view("00")) == regles.departement;
  if (!acte.ecrit) return true;

  ConvertitNomPrenoms(champs[1], brouillon.nom, brouillon.prenoms);
  sortie.append("NIMEGUEV3_BASE;\xA7").append(index.TexteDeces(*deces));
  AjouteDate(sortie, dateDeces);
  sortie.append(";;").append(regles.nomOrigine).append(";Acte ").append(kNumero).append(champs[9]);
  sortie.append(";").append(brouillon.nom).append(";").append(brouillon.prenoms).append(";");
  if (naissance == nullptr) {
    sortie.append(kInconnue);
  } else if (naissance->etranger) {
    ConvertitNomLieu(champs[5], brouillon.commune);
    ConvertitNomLieu(champs[6], brouillon.pays);
    sortie.append(brouillon.commune).append(" (").append(brouillon.pays).append(")");
  } else {
    sortie.append(index.TexteNaissance(*naissance));
  }
  sortie.append(";");
  AjouteDate(sortie, dateNaissance);
  sortie.append(champs[2] == "1" ? ";M" : ";F");
  // Field 16 is one space, fields 17 to 37 are empty.
  sortie.append("; ;;;;;;;;;;;;;;;;;;;;;;");
  AjouteNombre(sortie, numero);
  sortie.append(";\r\n");
  return true;
}

}  // namespace obitrans
