// A folder's path shortened in its middle to fit where a window shows it:
// its start and its last folder names, which tell the user which folder it
// is ("Tables de C:\Users\…\Archives\INSEE 2024").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace obitrans {

// `debut` followed by `chemin` (UTF-8, "/" or "\" between its names): whole
// when that fits; else the path's root and first name, "…", then as many of
// its last names as fit, at least the last one. `tient` says whether a text
// fits, measured by the window in its own font and width.
std::string CheminElide(std::string_view debut, std::string_view chemin,
                        const std::function<bool(std::string_view)>& tient);

}  // namespace obitrans
