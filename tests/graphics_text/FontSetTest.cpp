/*
 * Checks how a font set picks its face and what it holds after being made again. Each test puts a
 * list of installed faces into a fake font service, calls createFontSet and reads the recorded
 * requests back. One set makes four fonts, in the order regular, bold, italic, bold italic, and
 * the tests index the requests by that order.
 */
#include "TextFixture.h"

#include <string>
#include <vector>

namespace {

// requests and granted run in parallel, one entry per request; refused ones are left out.
std::vector<std::string> grantedFaces(const FakeFontService& service)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < service.requests.size(); ++i)
        if (service.granted[i])
            out.push_back(str(service.requests[i].face));
    return out;
}

} // namespace

TEST(FontSet, MissingFacesFallBackThroughTheCandidates)
{
    struct Case {
        std::vector<Text> installed;
        const char* face;
        const char* fallback;
        const char* used; // null: the set cannot be made
    };
    // The asked face comes first, then the fallback, then built-in candidates. Courier alone is
    // not picked by likeness: with both installed, Courier New is used.
    const Case cases[] = {
        {{"Arial", "Verdana"}, "Arial", "Verdana", "Arial"},
        {{"Verdana", "Comic"}, "Keine", "Comic", "Comic"},
        {{"Arial", "Courier"}, "Keine", "Auch keine", "Arial"},
        {{"Courier", "Courier New"}, "Keine", "Auch keine", "Courier New"},
        {{"Times New Roman"}, "Keine", "Auch keine", "Times New Roman"},
        {{}, "Keine", "Auch keine", nullptr},
    };
    for (const Case& c : cases) {
        FakeFontService service;
        service.installed = c.installed;
        FakeDevice device;
        FontSet set;
        bool made = set.createFontSet(service, device, c.face, c.fallback, 16);
        EXPECT_EQ(made, c.used != nullptr) << c.face;
        EXPECT_EQ(set.valid, made);
        if (c.used == nullptr) {
            EXPECT_EQ(set.face(StyleRegular), nullptr);
            continue;
        }
        EXPECT_EQ(grantedFaces(service), std::vector<std::string>(4, c.used)) << c.face;
        // The four styles: regular, bold, italic, bold italic.
        ASSERT_EQ(service.requests.size(), 4u);
        EXPECT_EQ(service.requests[1].weight, 700);
        EXPECT_FALSE(service.requests[1].italic);
        EXPECT_EQ(service.requests[2].weight, 400);
        EXPECT_TRUE(service.requests[2].italic);
        EXPECT_EQ(service.requests[3].weight, 700);
        EXPECT_TRUE(service.requests[3].italic);
        EXPECT_EQ(service.requests[0].height, 16);
    }
}

TEST(FontSet, FaceNamesAreCutToThirtyOneCharacters)
{
    FakeFontService service;
    // Exactly the first 31 characters of the name asked for below, and the only face installed, so
    // the set can be made only if the name is cut before it is looked up.
    service.installed = {"A face name of thirty-one chars"};
    FakeDevice device;
    FontSet set;
    ASSERT_TRUE(set.createFontSet(service, device, "A face name of thirty-one chars and more", "Keine", 12));
    EXPECT_EQ(str(service.requests[0].face), "A face name of thirty-one chars");
}

TEST(FontSet, ReleasedOrRemadeSetsHoldOnlyTheirNewFonts)
{
    FakeFontService service;
    FakeDevice device;
    FontSet set;
    ASSERT_TRUE(set.createFontSet(service, device, "Arial", "Arial", 12));
    // Made again without a release in between: the fonts of height 12 must be replaced, not kept
    // beside the new ones.
    ASSERT_TRUE(set.createFontSet(service, device, "Arial", "Arial", 20));
    EXPECT_EQ(set.height, 20);
    EXPECT_EQ(set.face(StyleBold)->height(), 20);
    service.installed.clear();
    // A failed remake must not leave the old fonts in use, so measuring gives 0 and drawing
    // reports false.
    EXPECT_FALSE(set.createFontSet(service, device, "Arial", "Arial", 12));
    EXPECT_FALSE(set.valid);
    EXPECT_EQ(set.fontWidth(false, "abc"), 0);
    EXPECT_FALSE(set.drawLine(false, "abc", -1, 0, 0, 0xFFFFFFFF));
}
