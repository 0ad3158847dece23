// A deaths record as the published file holds it: the recognition of the
// file's form, the cleaning of a record line and its split into nine raw fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace obitrans {

// The nine raw fields of one record, numbered 1 to 9 in the published form
// (stored 0 to 8): name, sex, birth date, birth place code, birth commune,
// birth country, death date, death place code, act number. Views into the
// cleaned line.
struct ChampsActe {
  std::array<std::string_view, 9> champ;
  std::string_view operator[](int numero) const { return champ[numero - 1]; }
};

// The two forms of the deaths file: a header line, then nine quoted fields
// separated by ";"; or fixed-width records without a header line.
enum class FormeFichier { PointsVirgules, LargeurFixe };

// The semicolon form is recognised by "nom" somewhere in its first line.
bool EstEnteteDeces(std::string_view premiereLigne);

// The form that the first line (as read, so in Windows-1252) shows: the
// semicolon form first, then the fixed-width one; none for any other file.
std::optional<FormeFichier> FormeDeces(std::string_view premiereLigne);

// Turns every ";" not preceded by a double quote into ":" (the first byte is
// never examined), then drops every double quote. `sortie` is overwritten.
void NettoieLigne(std::string_view ligne, std::string& sortie);

// Splits a cleaned line at its first eight ";" ; field 9 is what remains
// after the ninth pass.
ChampsActe DecoupeChamps(std::string_view ligne);

// A record line of either form to its nine fields, cleaned into `propre`
// (overwritten), of which the fields are views.
ChampsActe ChampsEnregistrement(FormeFichier forme, std::string_view ligne, std::string& propre);

// The error line of a record line too long to be read, which gives no
// import line: "Ligne trop longue, ligne n° N" (Windows-1252).
std::string LigneErreurTropLongue(long long numero);

}  // namespace obitrans
