#include "xml/KeywordIndex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The meaning of a lookup, by comparing with every entry in order.
int linearLookup(const char* text, const char* const* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (table[i] != nullptr && std::strcmp(text, table[i]) == 0)
            return i;
    return -1;
}

// The index must answer what a linear search answers, for every entry and for near misses.
TEST(KeywordIndex, AgreesWithLinearSearch)
{
    const char* const table[] = {"name", "comment", "position", nullptr, "Name", "pos", "", "name", "mass",
                                 "temperature_min", "temperature_max", "position_x"};
    const KeywordIndex index(table);
    const char* probes[] = {"name", "Name", "NAME", "comment", "position", "position_x", "positio", "positionx",
                            "pos", "", "mass", "masses", "temperature_max", "temperature_", "x", " name"};
    for (const char* probe : probes)
        EXPECT_EQ(index.find(probe), linearLookup(probe, table, 12)) << '"' << probe << '"';
    EXPECT_EQ(index.find("name"), 0);  // the first of the two equal entries
    EXPECT_EQ(index.find(""), 6);
}

TEST(KeywordIndex, LargeAndEmptyTables)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("attribute" + std::to_string(i));
    std::vector<const char*> table;
    for (const std::string& n : names)
        table.push_back(n.c_str());
    const KeywordIndex index(table.data(), static_cast<int>(table.size()));
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(index.find(table[static_cast<size_t>(i)]), i);
    EXPECT_EQ(index.find("attribute300"), -1);

    const KeywordIndex none(table.data(), 0);
    EXPECT_EQ(none.find("attribute0"), -1);
    EXPECT_EQ(none.find(""), -1);
}

} // namespace
