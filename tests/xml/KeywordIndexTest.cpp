#include "xml/KeywordIndex.h"

#include "xml/ValueParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The index must answer what the linear lookup answers, for every entry and for near misses.
TEST(KeywordIndex, AgreesWithLookupKeyword)
{
    const char* const table[] = {"name", "comment", "position", nullptr, "Name", "pos", "", "name", "mass",
                                 "temperature_min", "temperature_max", "position_x"};
    const KeywordIndex index(table);
    const char* probes[] = {"name", "Name", "NAME", "comment", "position", "position_x", "positio", "positionx",
                            "pos", "", "mass", "masses", "temperature_max", "temperature_", "x", " name"};
    for (const char* probe : probes)
        EXPECT_EQ(index.find(probe), lookupKeyword(probe, table)) << '"' << probe << '"';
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
