// obitrans-cli speaks French: its help, and its usage errors in words a user
// can act on.
#pragma once

#include <CLI/CLI.hpp>

namespace obitrans {

// Sets the help flag, the help's labels and the usage error messages. Call it
// before parsing; the version flag's description is given where it is set.
void ParleFrancais(CLI::App& app);

}  // namespace obitrans
