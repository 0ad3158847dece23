/*
 * Turns the raw fields of one record into the values of its import line. The names, dates and
 * codes come first, then both place codes are looked up together in the communes table, and the
 * birth place text is built last from what the lookup found. A date that does not convert, or a
 * death place not found, adds an error line and the conversion goes on.
 */
#include "conversion_acte.h"

#include "octets.h"
#include "personne.h"
#include "resolution_lieux.h"

namespace obitrans {

namespace {

// "Code commune de décès, ligne n° N : code de NOM Prénoms"
std::string LigneErreurLieuDeces(const ActeConverti& acte) {
  std::string ligne = "Code commune de ";
  ligne.append(kDeces).append(", ligne ").append(kNumero);
  AjouteNombre(ligne, acte.numero);
  ligne.append(" : ").append(acte.codeDeces).append(" de ").append(acte.nom).append(" ").append(acte.prenoms);
  return ligne;
}

}  // namespace

void ConvertitActe(const ChampsActe& champs, long long numero, const TablesLieux& tables,
                   ActeConverti& acte, ListeErreurs& erreurs) {
  acte.numero = numero;
  // Done before the dates and the lookup, whose error lines quote these names.
  ConvertitNomPrenoms(champs[1], acte.nom, acte.prenoms);
  acte.sexe = LettreSexe(champs[2]);
  if (!ConvertitDate(champs[3], acte.dateNaissance))
    erreurs.push_back(LigneErreurDate(DateActe::Naissance, numero, champs[3], acte.nom, acte.prenoms));
  acte.codeNaissance.assign(champs[4]);
  CorrigeCode(tables, acte.codeNaissance);
  ConvertitNomLieu(champs[5], acte.communeNaissance);
  ConvertitNomLieu(champs[6], acte.paysNaissance);
  if (!ConvertitDate(champs[7], acte.dateDeces))
    erreurs.push_back(LigneErreurDate(DateActe::Deces, numero, champs[7], acte.nom, acte.prenoms));
  acte.codeDeces.assign(champs[8]);
  CorrigeCode(tables, acte.codeDeces);
  if (acte.codeDeces.empty()) acte.codeDeces = "00000";
  TexteActe(champs[9], acte.texteActe);

  const LieuxActe lieux = ChercheCommunes(tables.communes, acte.codeNaissance, acte.codeDeces);
  acte.deptNaissance = lieux.deptNaissance;
  acte.communeDeces = lieux.nomDeces;
  acte.deptDeces = lieux.deptDeces;
  acte.libelleDeces = lieux.libelleDeces;
  if (!lieux.decesTrouve) {
    // The error line and the act text must take the code before it is replaced: with "99999" not
    // found, the act text gains " (99999)" and the code becomes "00000".
    erreurs.push_back(LigneErreurLieuDeces(acte));
    acte.texteActe.append(" (").append(acte.codeDeces).append(")");
    acte.codeDeces = "00000";
  }
  LieuNaissance(lieux.nomNaissance, lieux.deptNaissance, acte.communeNaissance, acte.paysNaissance,
                acte.lieuNaissance);
}

}  // namespace obitrans
