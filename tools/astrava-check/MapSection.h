#pragma once

// One section of `astrava-check map` after the map's information, written once the map is
// loaded. The options add their sections in command-line order, so they print in that order.

#include <functional>
#include <string>
#include <vector>

class MapDocument;

using MapSection = std::function<void(std::string& out, const MapDocument& map)>;

// How an option of the map verb was read.
enum class OptionRead {
    NotMine,   // not this reader's option: args[i] is untouched
    Read,      // the section was added and i moved past the option's value
    Malformed, // a usage error
};
