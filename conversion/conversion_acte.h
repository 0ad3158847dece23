// One record, from its nine raw fields to the values of its import line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "acte.h"
#include "tables_lieux.h"

namespace obitrans {

// The error list: lines of Windows-1252 text, in the order found.
using ListeErreurs = std::vector<std::string>;

// One converted record. Its strings are reused from record to record; the
// views point into the reference tables or at literals.
struct ActeConverti {
  long long numero = 0;
  std::string nom, prenoms;
  std::string_view sexe;
  std::string dateNaissance, lieuNaissance, dateDeces;
  std::string codeDeces;
  std::string_view communeDeces, deptDeces, libelleDeces;
  std::string texteActe;
  // Birth values behind the birth place text, and the department filter.
  std::string codeNaissance, communeNaissance, paysNaissance;
  std::string_view deptNaissance;
};

// Converts record `numero` in the fixed order (names, sex, birth date, birth
// code, commune, country, death date, death code, act text, communes lookup,
// death place not found, birth place text), adding its error lines to
// `erreurs` in that order.
void ConvertitActe(const ChampsActe& champs, long long numero, const TablesLieux& tables,
                   ActeConverti& acte, ListeErreurs& erreurs);

}  // namespace obitrans
