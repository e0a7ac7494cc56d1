// The title, map caption, status and welcome texts of a map.

#include "ViewerFixtures.h"

#include "viewer/ViewerTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row: the attributes put into the map's start tag, then the title and the caption expected
// from them.
struct TextCase {
    const char* attributes;
    const char* title;
    const char* caption;
};

TEST(ViewerTexts, TitleAndCaptionWithWhatTheMapNames)
{
    const TextCase cases[] = {
        {"name=\"Sonnen\"", "Sonnen", "Karte: Sonnen"},
        {"name=\"Sonnen\" author=\"Ada\"", "Sonnen", "Karte: Sonnen (Ada)"},
        {"name=\"Sonnen\" copyright=\"(c) V\"", "Sonnen  -  (c) V", "Karte: Sonnen ((c) V)"},
        {"name=\"Sonnen\" author=\"Ada\" copyright=\"2026\"", "Sonnen  -  2026", "Karte: Sonnen (Ada, 2026)"},
        {"name=\"\" copyright=\"2026\"", "2026", "Karte:  (2026)"},
        {"name=\"K\xE4" "fer\"", "K\xE4" "fer", "Karte: K\xE4" "fer"},
    };
    for (const TextCase& c : cases) {
        // Centre and radius are the same in each row, so only the texts vary.
        auto map = mapFromText(std::string("<sxmap center=\"0,0,0\" radius=\"1\" ") + c.attributes + "/>");
        ASSERT_TRUE(map) << c.attributes;
        Text title;
        appendTitleText(*map, title);
        EXPECT_STREQ(title.c_str(), c.title) << c.attributes;
        EXPECT_STREQ(mapCaptionText(*map).c_str(), c.caption) << c.attributes;
    }
}

TEST(ViewerTexts, StatusWithoutAndWithAMap)
{
    Text none;
    appendMapStatus(nullptr, none, true, 0);
    EXPECT_STREQ(none.c_str(), "keine Karte geladen");
    auto map = mapFromText("<sxmap name=\"N\" center=\"0,0,0\" radius=\"1\"/>");
    ASSERT_TRUE(map);
    Text status, info;
    appendMapStatus(map.get(), status, true, 0);
    map->writeInfo(info, false, 0);
    // Compared with the map's own writeInfo, so the test fixes the heading but not the wording of
    // the information below it.
    EXPECT_EQ(std::string(status.c_str()), std::string("Informationen zur geladenen Karte:\n\n") + info.c_str());
}

TEST(ViewerTexts, WelcomeFromTheSplashElement)
{
    auto plain = mapFromText("<sxmap name=\"N\" center=\"0,0,0\" radius=\"1\"/>");
    ASSERT_TRUE(plain);
    Text title, text;
    // Without a splash element there is no welcome, and the result is false.
    EXPECT_FALSE(welcomeText(*plain, title, text));
    auto map = mapFromText("<sxmap name=\"Willkommen\" center=\"0,0,0\" radius=\"1\">"
                           "<splash>Hallo <B>Welt</B></splash></sxmap>");
    ASSERT_TRUE(map);
    ASSERT_TRUE(welcomeText(*map, title, text));
    EXPECT_STREQ(title.c_str(), "Willkommen");
    // The bold tags arrive as control characters: \x81 where B opens and \x80 where it closes.
    EXPECT_STREQ(text.c_str(), "Hallo \x81Welt\x80");
}

} // namespace
