// The search list of a loaded map: filling per letter and where an entry leads.

#include "overlays/text/SearchLetterBar.h"
#include "overlays/text/SearchListEntries.h"

#include "config/Settings.h"
#include "mapdoc/DocumentLoader.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/StellarObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a fixture map, chooses letter slots on a search list, and checks which entries the list
// then holds and which object each one leads to. A list is empty until its first choose, and an
// index found in it holds only until the next choice of another letter. Both tests stop if the map
// does not load, since they work on the loaded document.
DocumentLoad loadFixtureMap(const char* name)
{
    return loadDocumentFile(Text((std::string(ASTRAVA_TEST_DATA) + "/Maps/" + name).c_str()), Settings());
}

// Compares names exactly, case included, and gives the first match. Callers check the result for
// -1 before using it as an index.
int indexOf(const SearchListEntries& entries, const char* name)
{
    for (int i = 0; i < entries.count(); ++i)
        if (std::string(entries.entry(i).name) == name)
            return i;
    return -1;
}

} // namespace

TEST(SearchListEntries, FilledPerLetterAndKeptForTheSameOne)
{
    DocumentLoad load = loadFixtureMap("search.sxmap");
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << load.messages.c_str();
    // Refers into the load result, so load has to stay in scope as long as the map is used.
    const MapDocument& map = *load.map;

    SearchListEntries entries;
    EXPECT_FALSE(entries.filled());
    EXPECT_EQ(entries.count(), 0);
    // '+' as the first choice fills the list, although its filter is the index's first one.
    EXPECT_TRUE(entries.choose(SearchLetterBar::PlusSlot, map));
    EXPECT_EQ(entries.letter(), '+');
    EXPECT_EQ(entries.count(), 7);
    // Only the presence of the name is checked here, not its position.
    EXPECT_GE(indexOf(entries, "3C 273"), 0);
    // The same letter again keeps the list.
    EXPECT_FALSE(entries.choose(SearchLetterBar::PlusSlot, map));
    EXPECT_EQ(entries.count(), 7);

    EXPECT_TRUE(entries.choose(SearchLetterBar::slotForCharacter('g'), map));
    EXPECT_EQ(entries.letter(), 'G');
    ASSERT_EQ(entries.count(), 2);
    EXPECT_STREQ(entries.entry(0).name, "Geist");
    EXPECT_STREQ(entries.entry(1).name, "Gemma");
    // Slot 6 is G, counted from A as 0, the slot the typed 'g' chose above, so nothing is
    // refilled.
    EXPECT_FALSE(entries.choose(6, map));
    EXPECT_TRUE(entries.choose(SearchLetterBar::PlusSlot, map));
    // Again 7 and not 9: a new letter replaces the two G entries instead of adding to them.
    EXPECT_EQ(entries.count(), 7);
}

TEST(SearchListEntries, UnplacedObjectsLeadToTheirGotoTarget)
{
    DocumentLoad load = loadFixtureMap("search.sxmap");
    ASSERT_EQ(load.outcome, DocumentOutcome::MapLoaded) << load.messages.c_str();
    const MapDocument& map = *load.map;
    SearchListEntries entries;
    entries.choose(0, map);
    const int achernar = indexOf(entries, "Achernar");
    const int ahnung = indexOf(entries, "Ahnung");
    ASSERT_GE(achernar, 0);
    ASSERT_GE(ahnung, 0);
    StellarObject* placed = entries.entry(achernar).object;
    EXPECT_EQ(SearchListEntries::travelTarget(placed), placed);
    // Ahnung is unplaced and names no stand-in: there is nowhere to travel.
    EXPECT_TRUE(entries.entry(ahnung).object->isUnplaced());
    EXPECT_EQ(SearchListEntries::travelTarget(entries.entry(ahnung).object), nullptr);

    entries.choose(SearchLetterBar::slotForCharacter('G'), map);
    const int geist = indexOf(entries, "Geist");
    ASSERT_GE(geist, 0);
    EXPECT_TRUE(entries.entry(geist).object->isUnplaced());
    // Geist leads to Achernar. The pointer was taken from the A list before the refill, so
    // equality shows that entries point at the map's own objects, not at copies.
    EXPECT_EQ(SearchListEntries::travelTarget(entries.entry(geist).object), placed);
    EXPECT_EQ(SearchListEntries::travelTarget(nullptr), nullptr);
}
