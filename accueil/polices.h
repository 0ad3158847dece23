// The families each font of the window tries, in order. A family is taken
// only when the system resolves it to itself with Latin letters (never to a
// symbol font); when none is, the system's ordinary sans-serif stands in.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "controles.h"

namespace obitrans {

inline constexpr std::array<std::string_view, 2> kFamillesComic{"Comic Sans MS", "Comic Neue"};
inline constexpr std::array<std::string_view, 1> kFamillesFenetre{"MS Sans Serif"};

// The list of `police`: the family its controls ask for comes first.
std::span<const std::string_view> Familles(Police police);

// The first family of `familles` that `convient` accepts; nothing when none
// does (then the system's sans-serif). `convient` is the front-end's test of
// what the system resolves.
std::optional<std::string_view> ChoisitFamille(std::span<const std::string_view> familles,
                                               const std::function<bool(std::string_view)>& convient);

}  // namespace obitrans
