#pragma once

// The colour names documents may use (the CSS3 extended colour keywords without bisque,
// blanchedalmond, cyan and magenta), with their 0x00RRGGBB values.

#include <cstdint>

struct ColourName {
    const char* name;
    uint32_t value;
};

constexpr int ColourNameCount = 143;
// In table order.
extern const ColourName colourNames[ColourNameCount];

// Looks the name up ignoring case. The table is loaded into a NameMap on the first lookup and
// kept for the program's lifetime.
bool lookupColourName(const char* name, uint32_t& value);
