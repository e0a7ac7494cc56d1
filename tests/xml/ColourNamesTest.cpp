/*
 * Checks the colour keyword table and its lookup from both sides. Fixed rows pin the table order
 * and known values, then a walk over the whole table proves that each name is unique and leads
 * back to its own value, and a last list covers names that must stay unknown. The lookup reports
 * success through its bool and writes the colour through its second argument.
 */
#include "xml/ColourNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ColourNames, TableOrderAndKnownRows)
{
    EXPECT_STREQ(colourNames[0].name, "black");
    EXPECT_STREQ(colourNames[15].name, "white");
    EXPECT_STREQ(colourNames[ColourNameCount - 1].name, "slategrey");
    const struct {
        const char* name;
        uint32_t value;
    } rows[] = {
        {"black", 0x000000},       {"maroon", 0x800000},      {"navy", 0x000080},
        {"orange", 0xFFA500},      {"mediumpurple", 0x9370DB}, {"grey", 0x808080},
        {"gray", 0x808080},        {"green", 0x008000},       {"lime", 0x00FF00},
        {"purple", 0x800080},      {"silver", 0xC0C0C0},      {"teal", 0x008080},
        {"darkgrey", 0xA9A9A9},    {"lightgray", 0xD3D3D3},   {"rebeccapurple", 0},
        {"aqua", 0x00FFFF},        {"fuchsia", 0xFF00FF},     {"crimson", 0xDC143C},
        {"indigo", 0x4B0082},      {"olive", 0x808000},       {"yellowgreen", 0x9ACD32},
    };
    for (const auto& r : rows) {
        uint32_t v = 0xDEADBEEF;
        bool known = lookupColourName(r.name, v);
        // A value of 0 marks a name that must be unknown, as with rebeccapurple; black is the
        // exception, since its real value is 0x000000.
        EXPECT_EQ(known, r.value != 0 || std::string(r.name) == "black") << r.name;
        if (known) {
            EXPECT_EQ(v, r.value) << r.name;
        }
    }
}

TEST(ColourNames, EveryNameIsFoundInAnyCase)
{
    std::set<std::string> names;
    for (const ColourName& c : colourNames) {
        EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
        // The top byte must stay clear, leaving 24 bits of colour.
        EXPECT_EQ(c.value >> 24, 0u) << c.name;
        std::string upper = c.name;
        for (char& ch : upper)
            ch = static_cast<char>(ch - ('a' <= ch && ch <= 'z' ? 32 : 0));
        uint32_t v = 0;
        ASSERT_TRUE(lookupColourName(c.name, v)) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
        ASSERT_TRUE(lookupColourName(upper.c_str(), v)) << upper;
        EXPECT_EQ(v, c.value) << upper;
    }
    EXPECT_EQ(names.size(), 143u);
}

TEST(ColourNames, TheLeftOutKeywordsAreUnknown)
{
    uint32_t v = 0;
    for (const char* name : {"bisque", "blanchedalmond", "cyan", "magenta", "", "red ", "transparent"})
        EXPECT_FALSE(lookupColourName(name, v)) << name;
}

} // namespace
