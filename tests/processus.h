// Runs a program as a user would from a shell, for the tests that drive the
// real obitrans-cli.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace obitrans::test {

// Runs `programme` with `arguments` (UTF-8), standard input empty, standard
// output and standard error into the files given. Returns the exit status,
// or -1 when the program could not start or did not exit by itself.
int LanceProgramme(const std::string& programme, const std::vector<std::string>& arguments,
                   const std::filesystem::path& sortie, const std::filesystem::path& erreur);

}  // namespace obitrans::test
