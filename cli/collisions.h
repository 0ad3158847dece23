// The output files of one command line, checked before anything is
// converted: two deaths files that would write the same output, or an output
// that would replace another deaths file of the batch, make it refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obitrans {

// The French message that refuses the batch, or nothing when it is sound.
std::optional<std::string> CollisionSorties(const std::vector<std::string>& fichiers, std::string_view departement,
                                            bool mensuel);

}  // namespace obitrans
