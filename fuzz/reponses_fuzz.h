// The user's answers to the open step, as a fuzz target draws them from its
// input.
#pragma once

#include <string>

#include "ouverture.h"

namespace obitrans::fuzz {

struct Reponses : QuestionsOuverture {
  std::string departement;
  bool mensuel = false;
  void FichierCompte(const Contexte&) override {}
  std::string Departement() override { return departement; }
  bool Mensuel() override { return mensuel; }
};

}  // namespace obitrans::fuzz
