// obitrans-cli speaks French: its help, wrapped to the terminal's width, and
// its usage errors in words a user can act on.
#pragma once

#include <CLI/CLI.hpp>
#include <string_view>

namespace obitrans {

// The group of the options the help leaves out. A group of their own, not
// CLI11's nameless one: an option there keeps its name in the messages.
inline constexpr std::string_view kOptionsCachees = "cachées";

// Sets the help flag, the help's labels and layout within `largeur` columns,
// and the usage error messages. Call it before parsing; the version flag's
// description is given where it is set.
void ParleFrancais(CLI::App& app, int largeur);

// The checks of an option's value, which refuse it in French.
CLI::Validator NombreEntre(int minimum, int maximum);
CLI::Validator NonVide();

}  // namespace obitrans
