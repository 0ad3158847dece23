// The window's behaviour driven without a toolkit: a scripted window and
// scripted dialogs, real deaths folders on disk.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "comportement_accueil.h"
#include "deces_essai.h"
#include "dialogues_scriptes.h"
#include "dossier_temporaire.h"
#include "fenetre_scriptee.h"

namespace obitrans::test {

// The program "obitrans" in `dossierProgramme`, with the user's Documents
// in `dossierDocuments`, timed by `horloge` (the real clock when none).
ParametresAccueil Parametres(std::string dossierProgramme = {}, std::string dossierDocuments = {},
                             Horloge horloge = {});

class AccueilTest : public testing::Test {
 protected:
  AccueilTest() { Demarre(); }

  // A new program: a fresh window, dialogs and behaviour.
  void Demarre(ParametresAccueil parametres = Parametres());
  // A confirmed open step; `mensuel` answers the monthly question when asked.
  void Ouvre(const std::filesystem::path& fichier, std::optional<std::string> departement = "",
             std::optional<bool> mensuel = std::nullopt);

  EtatControle& Etat(Controle controle) { return (*fenetre)[controle]; }

  DossierTemporaire dossier;
  std::unique_ptr<FenetreScriptee> fenetre;
  std::unique_ptr<DialoguesScriptes> dialogues;
  std::unique_ptr<ComportementAccueil> accueil;
};

}  // namespace obitrans::test
