#include "francais.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace obitrans {

namespace {

// The option that the error names: the longest option name found in its text.
std::string OptionEnCause(const CLI::App& app, std::string_view message) {
  std::string nom;
  for (const CLI::Option* option : app.get_options()) {
    const std::string candidat = option->get_name();
    if (candidat.size() > nom.size() && message.find(candidat) != std::string_view::npos) nom = candidat;
  }
  return nom;
}

std::string Explication(const CLI::App& app, const CLI::Error& erreur) {
  if (dynamic_cast<const CLI::ExtrasError*>(&erreur) != nullptr) {
    const std::vector<std::string> restants = app.remaining();
    std::string texte = restants.size() > 1 ? "Arguments inattendus :" : "Argument inattendu :";
    for (const std::string& argument : restants) texte += " " + argument;
    return texte;
  }
  const std::string option = OptionEnCause(app, erreur.what());
  if (dynamic_cast<const CLI::RequiredError*>(&erreur) != nullptr)
    return "Argument obligatoire absent : " + option;
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&erreur) != nullptr)
    return "Valeur attendue après " + option;
  if (dynamic_cast<const CLI::ConversionError*>(&erreur) != nullptr)
    return "Valeur refusée pour " + option;
  return std::string("Erreur d'utilisation : ") + erreur.what();
}

}  // namespace

void ParleFrancais(CLI::App& app) {
  app.set_help_flag("-h,--help", "Affiche cette aide et s'arrête");
  auto format = std::make_shared<CLI::Formatter>();
  format->label("Usage", "Utilisation");
  format->label("Positionals", "Arguments");
  format->label("TEXT", "TEXTE");
  format->label("REQUIRED", "OBLIGATOIRE");
  format->column_width(34);  // "FICHIER TEXTE ... OBLIGATOIRE" on one line
  app.formatter(format);
  app.failure_message([](const CLI::App* appli, const CLI::Error& erreur) {
    return Explication(*appli, erreur) + "\nPour l'aide : " + appli->get_name() + " --help\n";
  });
}

}  // namespace obitrans
