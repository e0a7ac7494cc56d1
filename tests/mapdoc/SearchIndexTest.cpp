#include "MapdocFixtures.h"

#include "mapdoc/SearchIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> namesOf(const SearchIndex& index)
{
    std::vector<std::string> names;
    for (int i = 0; i < index.count(); ++i)
        names.emplace_back(index.entry(i).name);
    return names;
}

} // namespace

TEST(SearchIndex, FilterLetters)
{
    struct Case {
        char given;
        char filter;
    };
    const Case cases[] = {
        {'A', 'A'}, {'a', 'A'}, {'z', 'Z'}, {'\xE9', 'E'}, {'\xC9', 'E'}, {'\xE4', '\xC4'},
        {'\xC4', '\xC4'}, {'1', 0}, {'-', 0}, {0, 0},
    };
    for (const Case& c : cases) {
        SearchIndex index;
        index.setFilter(c.given);
        EXPECT_EQ(index.filter(), c.filter) << int(static_cast<unsigned char>(c.given));
    }
}

TEST(SearchIndex, SingleNamesAndListsTreatAccentsDifferently)
{
    NameList list;
    list.addNames("\xC9toile, Erde, erz, 3 Monde, \xC4gir, Zeta");
    // A single name folds accents; list items compare their upper-cased copy with the letter.
    SearchIndex e;
    e.setFilter('e');
    e.addSearchName("\xC9" "cu", "Sonne", nullptr);
    e.addSearchName("", "Sonne", nullptr);
    e.addSearchNames(list, "System", nullptr);
    EXPECT_EQ(namesOf(e), (std::vector<std::string>{"\xC9" "cu", "Erde", "erz"}));

    // Filter 0: names that do not begin with a letter; for lists that is 'A' to 'Z' only.
    SearchIndex other;
    other.setFilter('#');
    other.addSearchName("\xC9" "cu", "Sonne", nullptr);
    other.addSearchName("42", "Sonne", nullptr);
    other.addSearchNames(list, "System", nullptr);
    EXPECT_EQ(namesOf(other), (std::vector<std::string>{"42", "\xC9toile", "3 Monde", "\xC4gir"}));

    SearchIndex noCounts;
    noCounts.setFilter('#');
    noCounts.addSearchNamesSkippingCounts(list, "Planet", nullptr);
    EXPECT_EQ(namesOf(noCounts), (std::vector<std::string>{"\xC9toile", "\xC4gir"}));
}

TEST(SearchIndex, FirstRegistrationWinsAndSorting)
{
    TestPoint first, second;
    NameList a, b;
    a.addNames("Wega, wolf, Wasat");
    b.addNames("Wega, Wolf, \xC4" "w");
    SearchIndex index;
    index.setFilter('W');
    index.addSearchNames(a, "System", &first);
    index.addSearchNames(b, "Sonne", &second);
    // "Wega" is the same text and stays with the first object; "Wolf" differs in case from
    // "wolf" and is a name of its own.
    ASSERT_EQ(index.count(), 4);
    EXPECT_EQ(index.objectAt(0), &first);
    EXPECT_STREQ(index.entry(0).caption, "System");
    EXPECT_EQ(index.objectAt(3), &second);
    EXPECT_EQ(index.objectAt(4), nullptr);
    EXPECT_EQ(index.objectAt(-1), nullptr);
    // The entry points at the list's own text.
    EXPECT_EQ(index.entry(1).name, a.at(1));

    index.sortEntries();
    std::vector<std::string> sorted = namesOf(index);
    EXPECT_EQ(sorted[0], "Wasat");
    EXPECT_EQ(sorted[1], "Wega");
    EXPECT_TRUE((sorted[2] == "wolf" && sorted[3] == "Wolf") || (sorted[2] == "Wolf" && sorted[3] == "wolf"));

    index.clear();
    EXPECT_EQ(index.count(), 0);
    index.addSearchNames(a, "System", &second);
    EXPECT_EQ(index.objectAt(0), &second);
}

TEST(SearchIndex, UmlautsSortAfterTheirLetter)
{
    NameList list;
    list.addNames("Ozean, \xD6l, Ohr, Ost, Ozon");
    SearchIndex index;
    index.setFilter('o');
    index.addSearchNames(list, "Planet", nullptr);
    index.setFilter('\xF6');
    index.addSearchNames(list, "Planet", nullptr);
    index.sortEntries();
    EXPECT_EQ(namesOf(index), (std::vector<std::string>{"Ohr", "Ost", "Ozean", "Ozon", "\xD6l"}));
}
