#include "francais.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

namespace obitrans {

namespace {

constexpr std::string_view kEspaceInsecable = "\u00A0";  // before a colon, in French
constexpr std::size_t kColonneDescriptions = 34;       // "FICHIER TEXTE ... OBLIGATOIRE" on one line

// Columns a UTF-8 text takes on a terminal: one for each character.
std::size_t Colonnes(std::string_view texte) {
  std::size_t colonnes = 0;
  for (const char c : texte) colonnes += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return colonnes;
}

// `texte` cut at its spaces into lines of fewer than `largeur` columns (the
// last column left free: a Windows console goes to the next line on
// filling it). The first line begins at column `debut`, the others after
// `retrait` spaces. A word longer than a line stays whole on its own.
std::string Coupe(std::string_view texte, std::size_t largeur, std::size_t debut, std::size_t retrait) {
  std::string resultat;
  std::size_t colonne = debut;
  bool ligneVide = true;
  for (std::size_t position = 0; position < texte.size();) {
    if (texte[position] == ' ') {
      ++position;
      continue;
    }
    std::size_t fin = texte.find(' ', position);
    if (fin == std::string_view::npos) fin = texte.size();
    const std::string_view mot = texte.substr(position, fin - position);
    position = fin;
    const std::size_t avecEspace = Colonnes(mot) + (ligneVide ? 0 : 1);
    if (!ligneVide && colonne + avecEspace >= largeur) {
      resultat += '\n';
      resultat.append(retrait, ' ');
      colonne = retrait;
      ligneVide = true;
    }
    if (!ligneVide) {
      resultat += ' ';
      ++colonne;
    }
    resultat += mot;
    colonne += Colonnes(mot);
    ligneVide = false;
  }
  return resultat;
}

// CLI11's help, in French typography and cut at word boundaries to the
// terminal's width; the options' descriptions in a column of their own.
class AideFrancaise : public CLI::Formatter {
 public:
  explicit AideFrancaise(std::size_t largeur)
      : largeur_(largeur), colonne_(std::min(kColonneDescriptions, largeur / 2)) {}

  std::string make_help(const CLI::App* app, std::string nom, CLI::AppFormatMode mode) const override {
    return make_description(app) + make_usage(app, nom) + make_positionals(app) + make_groups(app, mode);
  }

  std::string make_description(const CLI::App* app) const override {
    return Coupe(app->get_description(), largeur_, 0, 0) + '\n';
  }

  std::string make_usage(const CLI::App* app, std::string nom) const override {
    const std::string debut = get_label("Usage") + std::string(kEspaceInsecable) + ": ";
    std::string usage = CLI::Formatter::make_usage(app, nom);
    usage = usage.substr(usage.find(':') + 1);  // the line after CLI11's "Usage:"
    while (!usage.empty() && (usage.back() == '\n' || usage.back() == ' ')) usage.pop_back();
    return debut + Coupe(usage, largeur_, Colonnes(debut), Colonnes(debut)) + '\n';
  }

  std::string make_group(std::string groupe, bool positionnels,
                         std::vector<const CLI::Option*> options) const override {
    if (groupe == kOptionsCachees) return {};
    std::string texte = "\n" + groupe + std::string(kEspaceInsecable) + ":\n";
    for (const CLI::Option* option : options) texte += make_option(option, positionnels);
    return texte;
  }

  std::string make_option(const CLI::Option* option, bool positionnel) const override {
    std::string texte = "  " + make_option_name(option, positionnel) + make_option_opts(option);
    std::size_t colonne = Colonnes(texte);
    const std::string description = make_option_desc(option);
    if (!description.empty()) {
      if (colonne + 1 >= colonne_) {
        texte += '\n';
        colonne = 0;
      }
      texte.append(colonne_ - colonne, ' ');
      texte += Coupe(description, largeur_, colonne_, colonne_);
    }
    return texte + '\n';
  }

 private:
  std::size_t largeur_;
  std::size_t colonne_;  // where the descriptions begin
};

// The option that the error names: the longest option name found in its text.
const CLI::Option* OptionEnCause(const CLI::App& app, std::string_view message) {
  const CLI::Option* trouvee = nullptr;
  for (const CLI::Option* option : app.get_options()) {
    const std::string nom = option->get_name();
    if (!nom.empty() && message.find(nom) != std::string_view::npos &&
        (trouvee == nullptr || nom.size() > trouvee->get_name().size()))
      trouvee = option;
  }
  return trouvee;
}

std::string Explication(const CLI::App& app, const CLI::Error& erreur) {
  if (dynamic_cast<const CLI::ExtrasError*>(&erreur) != nullptr) {
    const std::vector<std::string> restants = app.remaining();
    std::string texte = restants.size() > 1 ? "Arguments inattendus :" : "Argument inattendu :";
    for (const std::string& argument : restants) texte += " " + argument;
    return texte;
  }
  const CLI::Option* option = OptionEnCause(app, erreur.what());
  const std::string nom = option != nullptr ? option->get_name() : std::string();
  if (dynamic_cast<const CLI::RequiredError*>(&erreur) != nullptr) return "Argument obligatoire absent : " + nom;
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&erreur) != nullptr) {
    // CLI11 says the same for a value missing and for an option given twice.
    if (option != nullptr && option->count() > 1) return "Option donnée plusieurs fois : " + nom;
    return "Valeur attendue après " + nom;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&erreur) != nullptr) {
    // CLI11 writes the option's name, a colon and the check's own text.
    const std::string_view message = erreur.what();
    const std::size_t deuxPoints = message.find(": ");
    return "Valeur refusée pour " + nom + " : " +
           std::string(deuxPoints == std::string_view::npos ? message : message.substr(deuxPoints + 2));
  }
  if (dynamic_cast<const CLI::ConversionError*>(&erreur) != nullptr) return "Valeur refusée pour " + nom;
  return std::string("Erreur d'utilisation : ") + erreur.what();
}

}  // namespace

void ParleFrancais(CLI::App& app, int largeur) {
  app.set_help_flag("-h,--help", "Affiche cette aide et s'arrête");
  auto format = std::make_shared<AideFrancaise>(static_cast<std::size_t>(std::max(largeur, 20)));
  format->label("Usage", "Utilisation");
  format->label("Positionals", "Arguments");
  format->label("TEXT", "TEXTE");
  format->label("REQUIRED", "OBLIGATOIRE");
  app.formatter(format);
  app.failure_message([](const CLI::App* appli, const CLI::Error& erreur) {
    return Explication(*appli, erreur) + "\nPour l'aide : " + appli->get_name() + " --help\n";
  });
}

CLI::Validator NombreEntre(int minimum, int maximum) {
  return CLI::Validator(
      [minimum, maximum](std::string& valeur) {
        int nombre = 0;
        const auto [fin, erreur] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), nombre);
        if (erreur == std::errc() && fin == valeur.data() + valeur.size() && nombre >= minimum && nombre <= maximum)
          return std::string();
        return valeur + " (un nombre entre " + std::to_string(minimum) + " et " + std::to_string(maximum) +
               " est attendu)";
      },
      "");
}

CLI::Validator NonVide() {
  return CLI::Validator([](std::string& valeur) { return valeur.empty() ? std::string("valeur vide") : std::string(); },
                        "");
}

}  // namespace obitrans
