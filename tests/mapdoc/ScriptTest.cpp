// Scripts: the steps as read, periods, every step's failure message, lookups, and the
// conversion to scene units.

#include "SceneryFixtures.h"

#include "config/Settings.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/Script.h"
#include "mapdoc/StellarObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A map with three phases and the system Sol at (1, 2, 3) on line 2; the script starts on line 3.
LoadedMap loadScript(const std::string& script, const std::string& attributes = "center=\"0,0,0\" radius=\"1\"")
{
    // Sol and the library stand before the script because a step can only name objects that have
    // already been read. The newline puts the script on its own line, and the line numbers in the
    // expected messages count on that.
    return loadFixtureMap("<system name=\"Sol\" position=\"1,2,3\"/>" + sceneryLibrary + "\n" + script,
                          attributes + " phases=\"3\"");
}

// A script named T whose only step is `step`, on line 4.
LoadedMap loadStep(const std::string& step)
{
    return loadScript("<script name=\"T\">\n" + step + "</script>");
}

// Compares with an absolute tolerance of 1e-6, since the coordinates may have been scaled in
// floating point. EXPECT rather than ASSERT lets one failure show every component that is off.
void expectVec(const Vec3& v, const Vec3& expected, const std::string& what)
{
    EXPECT_NEAR(v.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(v.y, expected.y, 1e-6) << what;
    EXPECT_NEAR(v.z, expected.z, 1e-6) << what;
}

// Gives null both when the index is past the end and when the step there has another type. Callers
// therefore ASSERT_NE on the result before they dereference it. The pointer is borrowed from the
// script, so the LoadedMap must outlive it.
template <class T>
const T* stepAs(const Script& script, size_t i)
{
    if (i >= script.steps.size())
        return nullptr;
    return dynamic_cast<const T*>(script.steps[i].get());
}

} // namespace

// With centre 0 and radius 1 the conversion to scene units changes no number, so the values below
// can be compared with the attributes directly, apart from the swapped second and third
// coordinate.
TEST(Script, StepsAsRead)
{
    LoadedMap m = loadScript("<script name=\"Tour, Rundgang\" comment=\" Eine  Runde \">\n"
                             "<move lookat=\"Sol\" lookTrans=\"1,0,0\" camera=\"4,5,6\" camTrans=\"0,0,1\" dist=\"2\" period=\"1.5\"/>\n"
                             "<move camera=\"*\"/>\n"
                             "<move lookTrans=\"1,1,1\" camera=\"*\" camTrans=\"1,1,1\" dist=\"0.5\"/>\n"
                             "<wait period=\"0.0004\"/>\n"
                             "<wait period=\"2\"/>\n"
                             "<text title=\"Hallo\" period=\"3\">Willkommen <B>hier</B></text>\n"
                             "<mark object=\"sol\" info=\"yes\" period=\"5\"/>\n"
                             "<mark/>\n"
                             "<flag name=\"showLabels\" value=\"off\" period=\"1\"/>\n"
                             "<phase number=\"0\"/><phase number=\"1\"/><phase number=\"3\"/>\n"
                             "<comment>Mit <B>Ton</B></comment>\n"
                             "</script>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    ASSERT_EQ(m.map->scripts.size(), 1u);
    const Script& script = *m.map->scripts[0];
    // The name attribute is split at the comma into two names, and the first one is displayed.
    EXPECT_STREQ(script.displayName(), "Tour");
    EXPECT_EQ(script.names.count(), 2);
    // Blanks at both ends are dropped and the double blank inside becomes one.
    EXPECT_EQ(str(script.comment), "Eine Runde");
    // The attribute and the child element are kept side by side, and the child adds no step: three
    // moves, one wait, one text, two marks, one flag and three phases make the 11 below.
    EXPECT_NE(script.commentElement, nullptr);
    // The wait of 0 ms adds no step.
    ASSERT_EQ(script.steps.size(), 11u);

    const auto* move = stepAs<MoveStep>(script, 0);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->period, 1500u);
    ASSERT_TRUE(move->hasLookat);
    // Sol (1, 3, 2) plus (1, 0, 0); the camera (4, 6, 5) plus (0, 1, 0): vertical second.
    expectVec(move->lookat, {2, 3, 2}, "lookat");
    ASSERT_TRUE(move->hasCamera);
    EXPECT_FALSE(move->cameraIsEye);
    expectVec(move->camera, {4, 7, 5}, "camera");
    EXPECT_FLOAT_EQ(move->dist, 2.0f);

    const auto* eye = stepAs<MoveStep>(script, 1);
    ASSERT_NE(eye, nullptr);
    // A move may leave out its period and then gets 0, whereas a wait without one is an error.
    EXPECT_EQ(eye->period, 0u);
    EXPECT_FALSE(eye->hasLookat);
    EXPECT_FALSE(eye->hasCamera);
    EXPECT_TRUE(eye->cameraIsEye);
    // 0 stands for a missing dist. It can't be mistaken for a given one, because dist="0" is
    // refused.
    EXPECT_FLOAT_EQ(eye->dist, 0.0f);

    // Translations without their points move nothing.
    const auto* loose = stepAs<MoveStep>(script, 2);
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(loose->hasLookat);
    EXPECT_FALSE(loose->hasCamera);
    EXPECT_TRUE(loose->cameraIsEye);
    expectVec(loose->lookat, {0, 0, 0}, "no lookat");
    expectVec(loose->camera, {0, 0, 0}, "no camera");
    EXPECT_FLOAT_EQ(loose->dist, 0.5f);

    // Index 3 is the second wait of the source, as the first one was dropped.
    const auto* wait = stepAs<WaitStep>(script, 3);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->period, 2000u);

    const auto* text = stepAs<TextStep>(script, 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->period, 3000u);
    ASSERT_NE(text->element, nullptr);
    EXPECT_EQ(str(text->element->attribute("title")), "Hallo");
    // The two children are the text before the B element and the element itself; "hier" belongs to
    // the latter.
    EXPECT_EQ(text->element->children.size(), 2u);

    const auto* mark = stepAs<MarkStep>(script, 5);
    ASSERT_NE(mark, nullptr);
    ASSERT_FALSE(m.map->stellarObjects.empty());
    // The step points at the map's own object, and "sol" finds "Sol", so object names are matched
    // without regard to case.
    EXPECT_EQ(mark->object, m.map->stellarObjects[0].get());
    EXPECT_TRUE(mark->info);
    // The period of 5 is accepted but not kept. It is still checked, since a negative one on a
    // mark is an error.
    EXPECT_EQ(mark->period, 0u);
    const auto* unmark = stepAs<MarkStep>(script, 6);
    ASSERT_NE(unmark, nullptr);
    // A mark without the attribute has no object and is valid; an empty object attribute is
    // refused instead.
    EXPECT_EQ(unmark->object, nullptr);
    EXPECT_FALSE(unmark->info);

    const auto* flag = stepAs<FlagStep>(script, 7);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->index, Settings::indexOfBool("showLabels"));
    EXPECT_FALSE(flag->value);
    EXPECT_EQ(flag->period, 0u);

    // Phase numbers 0 and 1 both select the first phase.
    const int phases[3] = {0, 0, 2};
    // The phases start at index 8, after the eight steps checked above. Numbers in the file count
    // from 1 and the stored ones from 0, so number 3 becomes 2, the last of the map's three
    // phases.
    for (size_t i = 0; i < 3; ++i) {
        const auto* phase = stepAs<PhaseStep>(script, 8 + i);
        ASSERT_NE(phase, nullptr) << i;
        EXPECT_EQ(phase->phase, phases[i]) << i;
        EXPECT_EQ(phase->kind(), ScriptStep::KindPhase);
    }
}

// A move carries the period here because it is kept even at 0 ms. A wait would vanish in the cases
// that give 0, and the check for exactly one step would fail.
TEST(Script, Periods)
{
    struct Case {
        const char* value;
        bool ok;
        uint32_t ms;
    };
    // The upper limit lies between two neighbouring cases: 4294967 s are 4294967000 ms, just below
    // the 32-bit maximum of 4294967295, while 4294968 s are 4294968000 ms and exceed it.
    const Case cases[] = {
        {"1.5", true, 1500},
        {"0.0004", true, 0},
        {"0.001", true, 1},
        {" 2", true, 2000},
        {"3s", true, 3000}, // what follows the number is not looked at
        {"0", true, 0},
        {"4294967", true, 4294967000u},
        // Negative periods and periods beyond 32 bits of milliseconds are refused.
        {"-1", false, 0},
        {"4294968", false, 0},
        {"1e30", false, 0},
        {"abc", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadStep(std::string("<move camera=\"*\" period=\"") + c.value + "\"/>");
        // One bad period makes the whole map invalid, not just its step.
        EXPECT_EQ(m.map->valid, c.ok) << c.value << m.messages;
        if (!c.ok) {
            EXPECT_EQ(m.messages, std::string("<move> (T, Zeile 4): Fehler im Attribut period: ") + c.value + "\n");
            continue;
        }
        ASSERT_EQ(m.map->scripts.size(), 1u) << c.value;
        ASSERT_EQ(m.map->scripts[0]->steps.size(), 1u) << c.value;
        EXPECT_EQ(m.map->scripts[0]->steps[0]->period, c.ms) << c.value;
    }
}

// Who reports depends on the failure. A bad wait or comment gives its own line and a second one
// from the script, an unknown tag gives the script's line alone, and the other steps give just
// their own.
TEST(Script, StepFailuresAndTheirMessages)
{
    const std::string at = " (T, Zeile 4): ";
    const std::string scriptAt = "<script> (T, Zeile 3): ";
    struct Case {
        std::string steps;
        std::string messages;
    };
    // The faulty value follows a colon, and a missing or empty one leaves the colon out too. A
    // wait treats an empty period as missing. Tags, flag names and switch values are
    // case-sensitive, unlike object names. Phase 4 fails because the map has three.
    const Case cases[] = {
        {"<wait/>", "<wait>" + at + "fehlendes Attribut period\n" + scriptAt + "Syntax-Fehler im Kind-Tag wait\n"},
        {"<wait period=\"\"/>", "<wait>" + at + "fehlendes Attribut period\n" + scriptAt + "Syntax-Fehler im Kind-Tag wait\n"},
        {"<wait period=\"x\"/>",
         "<wait>" + at + "Fehler im Attribut period: x\n" + scriptAt + "Syntax-Fehler im Kind-Tag wait\n"},
        {"<text/>", "<text>" + at + "Fehler im Text\n"},
        {"<text>Das <A>ist</A> nichts</text>", "<text>" + at + "Fehler im Text\n"},
        {"<text><B x=\"1\">fett</B></text>", "<text>" + at + "Fehler im Text\n"},
        {"<text>Zeile<BR>x</BR></text>", "<text>" + at + "Fehler im Text\n"},
        {"<mark object=\"Nirgends\"/>", "<mark>" + at + "Fehler im Attribut object: Nirgends\n"},
        {"<mark object=\"\"/>", "<mark>" + at + "Fehler im Attribut object\n"},
        {"<mark object=\"Sol\" info=\"ja\"/>", "<mark>" + at + "Fehler im Attribut info: ja\n"},
        {"<mark period=\"-2\"/>", "<mark>" + at + "Fehler im Attribut period: -2\n"},
        {"<flag name=\"showNothing\" value=\"on\"/>", "<flag>" + at + "Fehler im Attribut name: showNothing\n"},
        {"<flag name=\"ShowLabels\" value=\"on\"/>", "<flag>" + at + "Fehler im Attribut name: ShowLabels\n"},
        {"<flag value=\"on\"/>", "<flag>" + at + "Fehler im Attribut name\n"},
        {"<flag name=\"showLabels\"/>", "<flag>" + at + "Fehler im Attribut value\n"},
        {"<flag name=\"showLabels\" value=\"On\"/>", "<flag>" + at + "Fehler im Attribut value: On\n"},
        {"<phase number=\"4\"/>", "<phase>" + at + "Fehler im Attribut number: 4\n"},
        {"<phase number=\"-1\"/>", "<phase>" + at + "Fehler im Attribut number: -1\n"},
        {"<phase number=\"eins\"/>", "<phase>" + at + "Fehler im Attribut number: eins\n"},
        {"<phase/>", "<phase>" + at + "Fehler im Attribut number\n"},
        {"<move lookat=\"Nirgends\"/>", "<move>" + at + "Fehler im Attribut lookat: Nirgends\n"},
        {"<move camera=\"**\"/>", "<move>" + at + "Fehler im Attribut camera: **\n"},
        {"<move lookat=\"Sol\" lookTrans=\"1,2\"/>", "<move>" + at + "Fehler im Attribut lookTrans: 1,2\n"},
        {"<move camTrans=\"a,b,c\"/>", "<move>" + at + "Fehler im Attribut camTrans: a,b,c\n"},
        {"<move dist=\"0\"/>", "<move>" + at + "Fehler im Attribut dist: 0\n"},
        {"<move dist=\"-3\"/>", "<move>" + at + "Fehler im Attribut dist: -3\n"},
        {"<move dist=\"\"/>", "<move>" + at + "Fehler im Attribut dist\n"},
        // Only the first failing attribute of a move is reported.
        {"<move camera=\"Nirgends\" lookat=\"Auch nicht\" dist=\"0\"/>",
         "<move>" + at + "Fehler im Attribut lookat: Auch nicht\n"},
        // A name of an object read later is not known yet.
        {"<move lookat=\"Sp\xE4t\"/></script><system name=\"Sp\xE4t\" position=\"0,0,0\"/><script name=\"U\">",
         "<move>" + at + "Fehler im Attribut lookat: Sp\xE4t\n"},
        {"<jump/>", scriptAt + "unerlaubtes Kind-Tag jump\n"},
        {"<Wait period=\"1\"/>", scriptAt + "unerlaubtes Kind-Tag Wait\n"},
        {"<comment>Mit <A>Link</A></comment>",
         "T, unerlaubte Tags (Zeile 4)\n" + scriptAt + "Syntax-Fehler im Kind-Tag comment\n"},
        // Every faulty step of one script is reported.
        {"<wait period=\"1\"/><phase number=\"9\"/>\n<mark object=\"X\"/>",
         "<phase>" + at + "Fehler im Attribut number: 9\n<mark> (T, Zeile 5): Fehler im Attribut object: X\n"},
    };
    // Each case loads a fresh map, and comparing the full text also catches surplus messages.
    for (const Case& c : cases) {
        LoadedMap m = loadStep(c.steps);
        EXPECT_FALSE(m.map->valid) << c.steps;
        EXPECT_EQ(m.messages, c.messages) << c.steps;
    }
}

TEST(Script, ScriptAttributesAndLookups)
{
    // No name appears here because these scripts fail before they have one.
    const std::string at = "<script> (Zeile 3): ";
    struct Case {
        std::string script;
        std::string messages;
    };
    // An error inside a looked-up entry is reported with the entry's tag, name and line, not with
    // those of the script that refers to it.
    const Case cases[] = {
        {"<script><wait period=\"1\"/></script>", at + "fehlendes notwendiges Attribut name\n"},
        {"<script name=\"T\" speed=\"2\"/>", "<script> (T, Zeile 3): unbekanntes Attribut speed\n"},
        {"<script lookup=\"\"/>", at + "Fehler im Attribut lookup\n"},
        {"<script lookup=\"Fehlt\"/>", at + "Objekt nicht gefunden: Fehlt\n"},
        // Any entry is read as a script, whatever its tag.
        {"<script lookup=\"Wega\"/>", "<system> (Wega, Zeile 7): unbekanntes Attribut position\n"},
        // `lookup` and `comment` share the attribute number 2.
        {"<script lookup=\"Rundflug\" comment=\"Flug\"/>", "<script> (Rundflug, Zeile 3): doppeltes Attribut lookup\n"},
    };
    for (const Case& c : cases) {
        LoadedMap m = loadScript(c.script);
        EXPECT_FALSE(m.map->valid) << c.script;
        // A script that fails on its attributes is not added to the map at all.
        EXPECT_TRUE(m.map->scripts.empty()) << c.script;
        EXPECT_EQ(m.messages, c.messages) << c.script;
    }

    // A lookup reads the entry's attributes and steps; the element's own steps are ignored, its
    // attributes are applied.
    LoadedMap m = loadScript("<script lookup=\"rundflug\" name=\"Meiner\"><wait period=\"9\"/><jump/></script>");
    ASSERT_TRUE(m.map->valid) << m.messages;
    ASSERT_EQ(m.map->scripts.size(), 1u);
    const Script& script = *m.map->scripts[0];
    // The entry's name comes first and is therefore displayed; the element's own "Meiner" is added
    // as the second.
    EXPECT_STREQ(script.displayName(), "Rundflug");
    EXPECT_EQ(script.names.count(), 2);
    // Both steps come from the entry. The unknown jump tag would make the map invalid if the
    // element's own children were read.
    ASSERT_EQ(script.steps.size(), 2u);
    ASSERT_NE(stepAs<WaitStep>(script, 0), nullptr);
    // The entry's wait of 1 s, not the element's 9 s.
    EXPECT_EQ(script.steps[0]->period, 1000u);
    ASSERT_NE(stepAs<PhaseStep>(script, 1), nullptr);
    EXPECT_EQ(stepAs<PhaseStep>(script, 1)->phase, 0);
}

TEST(Script, MovesGoToSceneUnits)
{
    // Centre (10, 0, 0) and radius 100: scene = (p - centre) * 0.01; translations were added in
    // map units before.
    LoadedMap m = loadScript("<script name=\"T\">"
                             "<move lookat=\"Sol\" lookTrans=\"9,-2,0\" camera=\"10,10,0\" dist=\"50\" period=\"1\"/>"
                             "<wait period=\"1\"/></script>",
                             "center=\"10,0,0\" radius=\"100\"");
    ASSERT_TRUE(m.map->valid) << m.messages;
    const Script& script = *m.map->scripts[0];
    const auto* move = stepAs<MoveStep>(script, 0);
    ASSERT_NE(move, nullptr);
    // Sol (1, 3, 2) + (9, 0, -2) = (10, 3, 0).
    expectVec(move->lookat, {0, 0.03f, 0}, "lookat");
    // The camera is read as (10, 0, 10) with the vertical second; minus the centre that is (0, 0,
    // 10), and times 0.01 it is (0, 0, 0.1).
    expectVec(move->camera, {0, 0, 0.1f}, "camera");
    // A distance is only scaled, 50 * 0.01 = 0.5; the centre is not subtracted from it.
    EXPECT_FLOAT_EQ(move->dist, 0.5f);
    // Periods stay in milliseconds, whatever the radius.
    EXPECT_EQ(script.steps[1]->period, 1000u);
}
