#pragma once

// The list displays' sections of `astrava-check map`:
// - `--search C`: "=== search C", then the entries the search display lists after the letter
//   key C (UTF-8, one character) was typed, one per line: the name, a tab, the caption.
// - `--legends N`: "=== legends N" for phase N (from 1), then "--- affiliations" and one line
//   per affiliation legend row (disc colour AARRGGBB, a tab, the name), and "--- volumes" and
//   one line per volume legend row (swatch colour AARRGGBB, a tab, the label).
// Program texts are escaped as everywhere in the checker.

#include "MapSection.h"

#include <cstddef>
#include <string>
#include <vector>

OptionRead readListSectionOption(const std::vector<std::string>& args, size_t& i,
                                 std::vector<MapSection>& sections);
