// The description the load-map list shows for a file head, and the order of its entries.

#include "overlays/text/MapListEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ends with a line feed, so each head continues on a new line. The blank after "xml" matters: the
// case without it is not listed.
const std::string declaration = "<?xml version=\"1.0\"?>\n";

} // namespace

// Two results are checked apart: whether the file is listed, which in these cases depends on the
// declaration alone, and the description, which may be empty for a listed file.
TEST(MapDescription, TheSecondLineOfTheOpeningComment)
{
    struct Case {
        const char* what;
        std::string head;
        bool listed;
        std::string description;
    };
    // What follows the opener on its own line is the title and is skipped, even when empty; the
    // next line that is not blank is taken without its outer blanks. In "Eine Karte --->" the
    // comment ends at the first "-->", which begins at the second dash, so one dash stays in the
    // text.
    const Case cases[] = {
        {"multi-line comment", declaration + "<!-- Titel\n  Eine Karte  \nmehr\n-->", true, "Eine Karte"},
        {"blank lines before it", declaration + "<!-- Titel\n\n \t\nEine Karte\n-->", true, "Eine Karte"},
        {"CR line ends", declaration + "<!-- Titel\r\rEine Karte\r-->", true, "Eine Karte"},
        {"up to the end of the file", declaration + "<!--\nEine Karte", true, "Eine Karte"},
        {"blanks before the comment", declaration + " \n <!--\nEine Karte\n-->", true, "Eine Karte"},
        {"code-page bytes kept", declaration + "<!--\nGr\xF6\xDF" "e\n-->", true, "Gr\xF6\xDF" "e"},
        // The comment's end is never read past: nothing of the document becomes a description.
        {"one-line comment", declaration + "<!-- Nur eine Zeile -->\n<sxmap name=\"K\"/>", true, ""},
        {"empty comment", declaration + "<!---->\n<sxmap name=\"K\"/>", true, ""},
        {"end on the next line", declaration + "<!-- Titel\n-->\n<sxmap name=\"K\"/>", true, ""},
        {"end on the description line", declaration + "<!--\nEine Karte -->\n<sxmap/>", true, "Eine Karte"},
        {"three dashes at the end", declaration + "<!--\nEine Karte --->", true, "Eine Karte -"},
        {"dashes inside the text", declaration + "<!--\nNord-Ost -- Karte\n-->", true, "Nord-Ost -- Karte"},
        {"no comment", declaration + "<sxmap name=\"K\"/>", true, ""},
        {"no tag after the declaration", declaration + "  \n", true, ""},
        {"a processing instruction", declaration + "<?notiz?>\n<!--\nText\n-->", true, ""},
        {"half a comment opener", declaration + "<!-x\nText\n-->", true, ""},
        {"not XML", "Kein XML\n<!--\nText\n-->", false, ""},
        {"declaration without its blank", "<?xml?>\n<!--\nText\n-->", false, ""},
        {"declaration without end", "<?xml version=\"1.0\"", false, ""},
        {"empty file", "", false, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a case expecting an empty description fails if the call
        // leaves the old text standing.
        Text description("vorher");
        const bool listed = readMapDescription(c.head.data(), static_cast<int>(c.head.size()), description);
        EXPECT_EQ(listed, c.listed) << c.what;
        EXPECT_STREQ(description.c_str(), c.description.c_str()) << c.what;
    }
}

TEST(MapDescription, AFileThatCannotBeOpenedIsNotListed)
{
    Text description;
    EXPECT_FALSE(readMapDescription(ASTRAVA_TEST_DATA "/install/Maps/fehlt.sxmap", description));
    EXPECT_TRUE(readMapDescription(ASTRAVA_TEST_DATA "/install/Maps/Birne.sxmap", description));
    EXPECT_STREQ(description.c_str(), "Eine Birne im All");
}

// Names that tie in dictionary order need a second criterion; otherwise their order would depend
// on the order they came in.
TEST(MapListOrder, CollatedAndTheSameWhateverOrderTheNamesCameIn)
{
    // "karte" and "Karte" compare equal in dictionary order, as do "Eis" and "\xC9is".
    std::vector<std::string> names = {"karte", "Karte", "\xC9is", "Eis", "\xC4pfel", "Apfel", "Birne"};
    // Tied names stand in byte order: "Eis" (0x45) before "\xC9is", "Karte" (0x4B) before "karte"
    // (0x6B).
    const std::vector<std::string> expected = {"Apfel", "\xC4pfel", "Birne", "Eis", "\xC9is", "Karte", "karte"};
    // next_permutation reaches all 7! = 5040 orders only when it starts from the sorted one; it
    // returns false after the last.
    std::sort(names.begin(), names.end());
    do {
        std::vector<MapListEntry> entries;
        for (const std::string& name : names)
            entries.push_back({Text(name.c_str()), Text()});
        sortMapList(entries);
        std::vector<std::string> sorted;
        for (const MapListEntry& entry : entries)
            sorted.emplace_back(entry.fileName.c_str());
        // ASSERT ends the test at the first order that fails, instead of reporting thousands.
        ASSERT_EQ(sorted, expected);
    } while (std::next_permutation(names.begin(), names.end()));
}
