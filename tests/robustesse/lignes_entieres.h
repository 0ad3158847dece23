// What every output file must be, whatever went wrong while it was written:
// a run of whole import lines, none cut.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

namespace obitrans::test {

// Succeeds when `contenu` is import lines only, each ending with CR LF,
// starting with "NIMEGUEV3_BASE;§" and ending with ";N;" where N counts the
// records from 1 (every record written: no department filter). `nombre`
// receives the number of lines.
::testing::AssertionResult LignesEntieres(std::string_view contenu, std::int64_t& nombre);

}  // namespace obitrans::test
