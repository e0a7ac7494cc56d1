/*
 * Checks an ordered list of names that is matched without regard to case, accented Latin-1 letters
 * included. addNames splits a text at commas, trims the pieces and drops those already present,
 * while addName takes its text as one item and does not look for duplicates; findName and
 * firstCommon then give the first matching index or -1. Later tests repeat this on long, copied,
 * moved and cleared lists, where the matching must stay the same.
 */
#include "xml/NameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> items(const NameList& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.count(); ++i)
        v.emplace_back(list.at(i));
    return v;
}

NameList listOf(const char* names)
{
    NameList list;
    list.addNames(names);
    return list;
}

// The first spelling stays: sol matches Sol and is dropped. Spaces inside a name are kept, and
// empty pieces between commas add nothing.
TEST(NameList, AddNamesSplitsTrimsAndDropsDuplicates)
{
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"Sol, sol ,, Sonne", {"Sol", "Sonne"}},
        {"  a  ,\tb\n,c", {"a", "b", "c"}},
        {",,, ,", {}},
        {"", {}},
        {"\xC4rger, \xE4rger, \xC4RGER", {"\xC4rger"}},
        {"Alpha Centauri A,Alpha Centauri B", {"Alpha Centauri A", "Alpha Centauri B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items(listOf(c.text)), c.expected) << c.text;
}

TEST(NameList, AddNamesSkipsItemsAlreadyInTheList)
{
    NameList list;
    list.addName("Wega");
    list.addNames("WEGA, Alpha Lyrae");
    EXPECT_EQ(items(list), (std::vector<std::string>{"Wega", "Alpha Lyrae"}));
}

TEST(NameList, AddNameKeepsCommasAndDuplicates)
{
    NameList list;
    list.addName("  a, b \n");
    list.addName("   ");
    list.addName("");
    list.addName("x");
    list.addName("X");
    EXPECT_EQ(items(list), (std::vector<std::string>{"a, b", "x", "X"}));
    EXPECT_EQ(list.findName("x"), 1);
}

TEST(NameList, FindName)
{
    NameList list = listOf("Sol, sol ,, Sonne");
    EXPECT_EQ(list.findName(" SONNE "), 1);
    EXPECT_EQ(list.findName("sol"), 0);
    EXPECT_EQ(list.findName("Son"), -1);
    EXPECT_EQ(list.findName("Sonnen"), -1);
    EXPECT_EQ(list.findName(""), -1);
    EXPECT_EQ(NameList().findName("Sol"), -1);
    EXPECT_EQ(listOf("\xE9toile").findName("\xC9TOILE"), 0);
}

TEST(NameList, AtAndCopyAt)
{
    NameList list = listOf("Io, Europa");
    EXPECT_STREQ(list.at(1), "Europa");
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_STREQ(list.upperAt(1), "EUROPA");
    Text out("kept");
    EXPECT_FALSE(list.copyAt(5, out));
    EXPECT_STREQ(out.c_str(), "kept");
    EXPECT_TRUE(list.copyAt(0, out));
    EXPECT_STREQ(out.c_str(), "Io");
}

TEST(NameList, AddNamesFrom)
{
    NameList source = listOf("a, b, c");
    NameList target = listOf("B");
    // The limit counts source items and not added ones: a and b are looked at, b is dropped as a
    // match for B, and c is out of reach.
    target.addNamesFrom(source, 2);
    EXPECT_EQ(items(target), (std::vector<std::string>{"B", "a"}));
    target.addNamesFrom(source, 100);
    EXPECT_EQ(items(target), (std::vector<std::string>{"B", "a", "c"}));
    NameList commaItem;
    commaItem.addName("x, y");
    target.addNamesFrom(commaItem, 1);
    EXPECT_EQ(items(target), (std::vector<std::string>{"B", "a", "c", "x", "y"}));
    // Adding a list to itself must cope with source and target being the same object; every item
    // is already there, so the count stays 5.
    target.addNamesFrom(target, 10);
    EXPECT_EQ(target.count(), 5);
}

TEST(NameList, FirstCommonAndCommonPair)
{
    NameList mine = listOf("Wega, Alpha Lyrae, Sol");
    NameList theirs = listOf("sol, ALPHA LYRAE");
    // The search goes by the order of mine: Wega has no match, Alpha Lyrae at 1 has, and Sol is
    // not reached although it comes first in theirs.
    EXPECT_EQ(mine.firstCommon(theirs), 1);
    int i = -1, j = -1;
    EXPECT_TRUE(mine.commonPair(theirs, i, j));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 1);
    NameList none = listOf("Deneb");
    EXPECT_EQ(mine.firstCommon(none), -1);
    EXPECT_FALSE(mine.commonPair(none, i, j));
    EXPECT_EQ(NameList().firstCommon(mine), -1);
}

TEST(NameList, JoinNames)
{
    NameList list = listOf("a, b, c, d");
    // Both bounds are inclusive. A negative last means up to the end, a negative first counts as
    // 0, and a last beyond the end is cut back; a range with first after last, or starting at 4 of
    // 4 items, adds nothing.
    const struct {
        int first, last;
        const char* expected;
    } cases[] = {
        {0, -1, "a/b/c/d"}, {-5, 1, "a/b"}, {1, 100, "b/c/d"}, {2, 2, "c"}, {3, 1, ""}, {4, -1, ""},
    };
    for (const auto& c : cases) {
        Text out("[");
        list.joinNames(out, c.first, c.last, "/");
        EXPECT_EQ(std::string(out.c_str()), std::string("[") + c.expected) << c.first << ".." << c.last;
    }
    Text out;
    NameList().joinNames(out, 0, -1, ", ");
    EXPECT_TRUE(out.isEmpty());
}

TEST(NameList, FormatNames)
{
    // A leading number above 0 with names after it is a count, not a name: 12 is shown in brackets
    // or left out, 1 is left out, and 0 stays a name. Full lines end in a line break, so two names
    // at two per line give one at the end. A count too large for int is held at 2147483647.
    const struct {
        const char* names;
        bool showCount;
        int perLine;
        const char* expected;
    } cases[] = {
        {"12, Io, Europa", true, 5, " (12):\tIo, Europa"},
        {"12, Io, Europa", false, 5, ":\tIo, Europa"},
        {"4", true, 5, ":\t4\n"},
        {"4", false, 5, ""},
        {"1, Io, Europa", true, 5, ":\tIo, Europa"},
        {"2 Monde, Io, Europa", true, 5, " (2):\tIo, Europa"},
        {"0, Io", true, 5, ":\t0, Io"},
        {"Io, Europa, Ganymed", true, 2, ":\tIo, Europa\n\tGanymed"},
        {"Io, Europa", true, 2, ":\tIo, Europa\n"},
        {"a, b, c, d, e", false, 2, ":\ta, b\n\tc, d\n\te"},
        {"a, b, c", false, 1, ":\ta\n\tb\n\tc\n"},
        {"3, a, b, c", true, 3, " (3):\ta, b, c\n"},
        {"99999999999, a", true, 5, " (2147483647):\ta"},
        {"", true, 5, ""},
    };
    for (const auto& c : cases) {
        Text out;
        listOf(c.names).formatNames(out, c.showCount, c.perLine);
        EXPECT_STREQ(out.c_str(), c.expected) << c.names << " / " << c.perLine;
    }
}

TEST(NameList, LongListsStayCorrect)
{
    // Long lists switch to the hash index; matching must not change with it.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "Name" + std::to_string(i) + ",";
    text += "NAME5, name19999, Extra";
    NameList list;
    list.addNames(text.c_str());
    // NAME5 and name19999 are already present in another case, so only Extra joins the 20000 names
    // and gets index 20000.
    ASSERT_EQ(list.count(), 20001);
    EXPECT_STREQ(list.at(20000), "Extra");
    EXPECT_EQ(list.findName("name0"), 0);
    EXPECT_EQ(list.findName(" NAME12345 "), 12345);
    EXPECT_EQ(list.findName("Name20000"), -1);
    // addName does not check, so a second name7 goes in, but findName still gives the earlier
    // index 7.
    list.addName("name7");
    EXPECT_EQ(list.count(), 20002);
    EXPECT_EQ(list.findName("NAME7"), 7);
    NameList other = listOf("x, extra");
    EXPECT_EQ(other.firstCommon(list), 1);
    int i = 0, j = 0;
    EXPECT_TRUE(other.commonPair(list, i, j));
    EXPECT_EQ(j, 20000);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.findName("Extra"), -1);
    list.addNames("a, A");
    EXPECT_EQ(list.count(), 1);
}

TEST(NameList, CopiesAreIndependent)
{
    NameList a;
    for (int i = 0; i < 40; ++i)
        a.addName(("n" + std::to_string(i)).c_str());
    NameList b = a;
    // b takes z at index 40 and a must not find it, so adding to the copy may change neither the
    // items nor the search of the source.
    b.addNames("z");
    EXPECT_EQ(a.findName("z"), -1);
    EXPECT_EQ(b.findName("Z"), 40);
    EXPECT_EQ(b.findName("N39"), 39);
}

TEST(NameList, GrowsStepByStepAndAssignsAsAValue)
{
    // Items added one text at a time, with dropped duplicates between them, stay readable in
    // both forms while the list's storage grows under them.
    NameList list;
    for (int i = 0; i < 50; ++i) {
        const std::string name = "Welt\xE4" + std::to_string(i);
        // The second item matches item 0 in each round and is dropped. The literal is in two parts
        // because a hex escape would otherwise take the 0 as another digit.
        list.addNames((name + ", WELT\xC4" "0").c_str());
        ASSERT_EQ(list.count(), i + 1);
        EXPECT_EQ(std::string(list.at(i)), name);
        EXPECT_EQ(std::string(list.upperAt(i)), "WELT\xC4" + std::to_string(i));
        EXPECT_EQ(list.findName(("welt\xE4" + std::to_string(i / 2)).c_str()), i / 2);
    }
    EXPECT_EQ(list.at(50), nullptr);
    EXPECT_EQ(list.upperAt(-1), nullptr);

    NameList other = listOf("x, y");
    other = list;
    EXPECT_EQ(items(other), items(list));
    EXPECT_EQ(other.findName("WELT\xE4" "49"), 49);
    NameList moved = std::move(other);
    EXPECT_EQ(moved.count(), 50);
    EXPECT_EQ(moved.findName("welt\xC4" "17"), 17);

    // A cleared list takes new items; its copy is empty.
    list.clear();
    EXPECT_EQ(NameList(list).count(), 0);
    list.addNames("b, a, B");
    EXPECT_EQ(items(list), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list.findName("WELT\xC4" "0"), -1);
}

} // namespace
