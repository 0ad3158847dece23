// One record line from the fuzz input through cleaning, splitting and the
// person fields, checking what must hold whatever the bytes.
#include <algorithm>
#include <string>

#include "acte.h"
#include "largeur_fixe.h"
#include "octets.h"
#include "outils_fuzz.h"
#include "personne.h"

using namespace obitrans;
using namespace obitrans::fuzz;

namespace {

bool EstBlanc(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The cleaning as stated: each ";" from the second byte on, not preceded by
// a double quote in the line as changed so far, becomes ":"; then every
// double quote goes.
std::string NettoyageAttendu(std::string ligne) {
  for (std::size_t k = 1; k < ligne.size(); ++k)
    if (ligne[k] == ';' && ligne[k - 1] != '"') ligne[k] = ':';
  std::erase(ligne, '"');
  return ligne;
}

// Fields are views into the line; fields 1 to 8 stop at the first ";" and
// searches stop at the first NUL. Rejoined with the separators they were cut
// at (and the ninth piece, lost when there are more than eight), they give
// back the line.
void VerifieChamps(std::string_view ligne, const ChampsActe& champs) {
  const std::size_t separateurs = std::ranges::count(AvantNul(ligne), ';');
  std::string rejointe;
  for (int k = 1; k <= 8; ++k) {
    const std::string_view champ = champs[k];
    Exige(champ.empty() || (champ.data() >= ligne.data() && champ.data() + champ.size() <= ligne.data() + ligne.size()),
          "a field is a part of the line");
    Exige(champ.find_first_of(std::string_view(";\0", 2)) == std::string_view::npos,
          "fields 1 to 8 hold no \";\" and no NUL");
    if (std::size_t(k) <= separateurs) {
      rejointe.append(champ).append(";");
    } else {
      Exige(champ.empty(), "a field past the last separator is empty");
    }
  }
  if (separateurs > 8) {
    const std::size_t debut = rejointe.size();
    Exige(debut < ligne.size(), "the first eight fields fit in the line");
    rejointe.append(ligne.substr(debut, ligne.find(';', debut) - debut)).append(";");
  }
  rejointe.append(champs[9]);
  Exige(rejointe == ligne, "the fields rejoined give back the line");
}

// Capitalised text: words joined by single spaces, never starting with a
// blank; outside quotes no blank but those single spaces; no NUL; and doing
// it again changes nothing.
void VerifieCapitalise(std::string_view texte) {
  Exige(texte.find('\0') == std::string_view::npos, "capitalised text holds no NUL");
  Exige(texte.empty() || !EstBlanc(texte.front()), "capitalised text starts with a word");
  char guillemet = 0;
  for (std::size_t k = 0; k < texte.size(); ++k) {
    const char c = texte[k];
    if (guillemet != 0) {
      if (c == guillemet) guillemet = 0;
    } else if (c == '\'' || c == '"') {
      guillemet = c;
    } else if (EstBlanc(c)) {
      Exige(c == ' ', "outside quotes, words are joined by spaces only");
      Exige(k + 1 < texte.size() && !EstBlanc(texte[k + 1]), "outside quotes, one space between words");
    }
  }
  std::string encore;
  InitialesMajuscules(texte, encore);
  Exige(encore == texte, "capitalising twice changes nothing");
}

// Capitals (ASCII or accented) only where a word starts.
void VerifieMajuscules(std::string_view texte) {
  for (std::size_t k = 0; k < texte.size(); ++k)
    if (Minuscule(texte[k]) != texte[k]) Exige(k == 0 || texte[k - 1] == ' ', "capitals only start words");
}

void VerifieDate(std::string_view brut) {
  std::string date;
  const bool valide = ConvertitDate(brut, date);
  Exige(valide == (brut.size() >= 8), "a date is valid when it has 8 bytes or more");
  if (valide) {
    Exige(date.size() == 10 && date.substr(0, 2) == brut.substr(6, 2) && date[2] == '/' &&
              date.substr(3, 2) == brut.substr(4, 2) && date[5] == '/' && date.substr(6) == brut.substr(0, 4),
          "YYYYMMDD becomes DD/MM/YYYY");
  } else {
    Exige(date == brut, "a short date stays as it was");
  }
}

void VerifiePersonne(const ChampsActe& champs) {
  std::string nom, prenoms;
  ConvertitNomPrenoms(champs[1], nom, prenoms);
  const std::size_t etoile = Position(champs[1], '*');
  Exige(etoile == 0 ? nom.empty() : champs[1].substr(0, etoile) == nom + "*",
        "the surname is what stands before the first \"*\"");
  Exige(prenoms.find('-') == std::string::npos, "given names never hold a hyphen");
  VerifieCapitalise(prenoms);
  VerifieMajuscules(prenoms);

  Exige(LettreSexe(champs[2]) == (champs[2] == "1" ? "M" : "F"), "the sex letter is M for \"1\" only");
  VerifieDate(champs[3]);
  VerifieDate(champs[7]);

  std::string lieu;
  for (const int k : {5, 6}) {
    ConvertitNomLieu(champs[k], lieu);
    VerifieCapitalise(lieu);
    VerifieMajuscules(lieu);
  }
}

// The fixed-width fields as stated: bytes 1-80, 81, 82-89, 90-94, 95-124,
// 125-154, 155-162, 163-167, 168-176, each without its trailing spaces, then
// ";" turned into ":" and double quotes dropped.
void VerifieLargeurFixe(std::string_view ligne, const ChampsActe& champs) {
  const std::size_t bornes[] = {1, 81, 82, 90, 95, 125, 155, 163, 168, 177};
  for (int k = 1; k <= 9; ++k) {
    std::string attendu(ligne.substr(std::min(ligne.size(), bornes[k - 1] - 1), bornes[k] - bornes[k - 1]));
    while (!attendu.empty() && attendu.back() == ' ') attendu.pop_back();
    std::erase(attendu, '"');
    std::ranges::replace(attendu, ';', ':');
    Exige(champs[k] == attendu, "a fixed-width field is its zone, cut and cleaned");
  }
  if (FormeDeces(ligne) == FormeFichier::LargeurFixe)
    Exige(ligne.size() >= 162 && (champs[2] == "1" || champs[2] == "2") && champs[3].size() == 8 &&
              champs[7].size() == 8,
          "a recognised fixed-width line has its sex and both dates");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view ligne = Octets(donnees, taille);

  std::string propre;
  NettoieLigne(ligne, propre);
  Exige(propre == NettoyageAttendu(std::string(ligne)), "NettoieLigne follows its two passes");
  const ChampsActe champs = DecoupeChamps(propre);
  VerifieChamps(propre, champs);
  VerifiePersonne(champs);

  std::string propreFixe;
  const ChampsActe fixes = DecoupeLargeurFixe(ligne, propreFixe);
  VerifieLargeurFixe(ligne, fixes);
  VerifiePersonne(fixes);

  std::string texte;
  InitialesMajuscules(ligne, texte);
  VerifieCapitalise(texte);
  return 0;
}
