// Small deaths files and reference tables written by the tests, and scripted
// answers for the open step.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dossier_temporaire.h"
#include "erreurs.h"
#include "ouverture.h"

namespace obitrans::test {

// The header line of the published file.
inline constexpr std::string_view kEnteteDeces =
    "\"nomprenom\";\"sexe\";\"datenaiss\";\"lieunaiss\";\"commnaiss\";\"paysnaiss\";\"datedeces\";"
    "\"lieudeces\";\"actedeces\"";

// A record line as published: nine fields, each in double quotes, ";" between.
std::string Enregistrement(const std::array<std::string_view, 9>& champs);

// A deaths file: the header line, then the record lines, each ending with CR LF.
std::string FichierDeces(const std::vector<std::string>& enregistrements);

// A record line of the fixed-width form: each field as given, padded with
// spaces to its width (80, 1, 8, 5, 30, 30, 8, 5 and 9 bytes).
std::string EnregistrementLargeurFixe(const std::array<std::string_view, 9>& champs);

// Lines each ending with CR LF, without a header line: the fixed-width form.
std::string Lignes(const std::vector<std::string>& lignes);

// Writes the four reference files into `dossier`, each as given.
void EcritTables(const DossierTemporaire& dossier, std::string_view communes, std::string_view corse = "",
                 std::string_view seine = "", std::string_view yvelines = "");

// An import line with its CR LF, from its fields 2 to 15 (UTF-8, "§"
// included) and its record number, in Windows-1252 bytes.
std::string LigneAttendue(std::string_view champs2a15, int numero);

// UTF-8 text as the Windows-1252 bytes the program writes ("é" is 0xE9).
std::string Cp1252(std::string_view utf8);

// The text of the ErreurFatale that `action` throws, or "(none)".
template <typename Action>
std::string TexteFatal(Action action) {
  try {
    action();
  } catch (const ErreurFatale& e) {
    return e.what();
  }
  return "(none)";
}

// Answers the open step's questions as scripted and notes what was asked.
class ReponsesScriptees : public QuestionsOuverture {
 public:
  explicit ReponsesScriptees(std::string departement = "", bool mensuel = false, bool compte = true)
      : departement_(std::move(departement)), mensuel_(mensuel), compte_(compte) {}

  bool CompteActes() override { return compte_; }
  void FichierCompte(const Contexte& contexte) override { questions.push_back("compte " + std::to_string(contexte.NbActes)); }
  std::string Departement() override {
    questions.push_back("departement");
    return departement_;
  }
  bool Mensuel() override {
    questions.push_back("mensuel");
    return mensuel_;
  }

  std::vector<std::string> questions;

 private:
  std::string departement_;
  bool mensuel_;
  bool compte_;
};

}  // namespace obitrans::test
