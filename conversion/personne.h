// Person fields of a deaths record: names, sex, dates, birth commune and
// country, act text, and the error lines for dates too short to convert.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace obitrans {

// Words (split at spaces, CR and LF outside quotes; an apostrophe or a double
// quote opens quoting until the same character) rejoined by single spaces,
// each with its first byte a capital (Majuscule, accented letters included).
// The text ends at its first NUL.
void InitialesMajuscules(std::string_view texte, std::string& sortie);

// YYYYMMDD becomes DD/MM/YYYY (bytes after the eighth ignored, digits not
// checked). Shorter than 8 bytes: not valid, and the text is the raw field.
bool ConvertitDate(std::string_view brut, std::string& sortie);

// Field 1: surname before the first "*"; given names after it without the
// field's last byte, lower-cased, hyphens as spaces, then capitalised.
void ConvertitNomPrenoms(std::string_view champ, std::string& nom, std::string& prenoms);
// What the two writers below may write past the end they return: they
// store sixteen bytes at a time.
inline constexpr std::size_t kMargeNoms = 16;

// The same, written as "nom;prenoms" at `sortie` (room for the field, one
// byte more and kMargeNoms); returns the end of what it wrote.
char* EcritNomPrenoms(std::string_view champ, char* sortie);

// "M" for exactly "1", "F" for anything else.
std::string_view LettreSexe(std::string_view champ);

// Birth commune or country: lower-cased, then capitalised.
void ConvertitNomLieu(std::string_view champ, std::string& sortie);
// The same, written at `sortie` (room for the field and kMargeNoms); returns
// the end of what it wrote.
char* EcritNomLieu(std::string_view champ, char* sortie);

// "Acte n° " followed by the act number.
void TexteActe(std::string_view numeroActe, std::string& sortie);

// "Erreur date naissance ligne n° N : ..." or its death-date twin.
enum class DateActe { Naissance, Deces };
std::string LigneErreurDate(DateActe date, long long numero, std::string_view brut,
                            std::string_view nom, std::string_view prenoms);

}  // namespace obitrans
