/*
 * Writes one record as a single import line, appending its fields in their fixed order to a string
 * the caller can pass again for the next record.
 */
#include "ligne_import.h"

#include "octets.h"

namespace obitrans {

void LigneImport(const ActeConverti& acte, std::string_view nomOrigine, std::string& sortie) {
  sortie.assign("NIMEGUEV3_BASE;").append(kParagraphe).append(acte.codeDeces);
  sortie.append(";").append(acte.communeDeces).append(";").append(acte.deptDeces);
  sortie.append(";").append(acte.libelleDeces).append(";D;").append(acte.dateDeces);
  sortie.append(";;").append(nomOrigine).append(";").append(acte.texteActe);
  sortie.append(";").append(acte.nom).append(";").append(acte.prenoms);
  sortie.append(";").append(acte.lieuNaissance).append(";").append(acte.dateNaissance);
  sortie.append(";").append(acte.sexe);
  // Field 16 is one space, fields 17 to 37 are empty.
  sortie.append("; ;;;;;;;;;;;;;;;;;;;;;;");
  AjouteNombre(sortie, acte.numero);
  // This last ";" ends field 38, the record's number, and leaves field 39 empty.
  sortie.append(";");
}

}  // namespace obitrans
