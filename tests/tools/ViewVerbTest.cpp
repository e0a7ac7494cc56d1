// astrava-check view: the viewer over the fake desktop, device and sound as document loading
// shows a map, its state after the actions, and the stellar objects of the last frame.

#include "CheckRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string viewMap(const std::string& name) { return fixture("view/Maps/" + name); }

// Splits at line breaks. Blank lines inside the text are kept as empty strings, but a final line
// break adds no extra entry.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The line that starts with `prefix`, or "" when there is none.
std::string lineWith(const std::string& text, const std::string& prefix)
{
    // rfind with position 0 can match only at the start of the line, so "Caption: " does not find
    // "Phasencaption: ". The first matching line wins.
    for (const std::string& line : linesOf(text))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

// The lines after the "=== scene" heading up to the end of the text, or none when the heading is
// missing.
std::vector<std::string> sceneLines(const std::string& text)
{
    std::vector<std::string> out;
    bool in = false;
    // The flag is set after the push, which keeps the heading itself out of the result.
    for (const std::string& line : linesOf(text)) {
        if (in)
            out.push_back(line);
        in = in || line == "=== scene";
    }
    return out;
}

TEST(ViewVerb, AShownMapAndItsFirstFrame)
{
    CheckRun run = runCheck("view " + viewMap("Drei.sxmap") + " --scene");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = linesOf(run.output);
    // Guards the access to lines[0] below.
    ASSERT_GE(lines.size(), 16u) << run.output;
    EXPECT_EQ(lines[0], "\xC3\x96" "ffne " + std::string(ASTRAVA_TEST_DATA) + "/view/Maps/Drei.sxmap...");
    // The lines of the view in their order.
    const char* order[] = {"=== view",     "Titel: ",   "Markiert: ", "Info: ",   "Caption: ",
                           "Phasencaption: ", "Textdisplay: ", "Stufen: ", "Flug: ", "Skript: ",
                           "Kamera: ",     "Einstellungen: ", "Men\xC3\xBC: ", "=== scene"};
    // The position only moves forward, so a prefix that occurs before its predecessor is not
    // found. Other lines may stand in between. Once the end is reached, the remaining prefixes
    // fail as well.
    size_t at = 0;
    for (const char* prefix : order) {
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0)
            ++at;
        EXPECT_LT(at, lines.size()) << prefix << "\n" << run.output;
    }
    EXPECT_EQ(lineWith(run.output, "Titel: "), "Titel: Drei Sterne");
    EXPECT_EQ(lineWith(run.output, "Markiert: "), "Markiert: Mitte");
    EXPECT_EQ(lineWith(run.output, "Caption: "), "Caption: Karte: Drei Sterne (Ada)");
    EXPECT_EQ(lineWith(run.output, "Stufen: "),
              "Stufen: Detail 3, Szenerie 0, Beschriftung 1.0000, Linien 0.5000, Volumen 0.5000, Sternskala 1.0000, "
              "Phase 1 von 1");
    EXPECT_EQ(lineWith(run.output, "Kamera: "), "Kamera: Auge 3.0000,0.0000,0.0000 Ziel 0.0000,0.0000,0.0000");
    // The blanks on both sides make this match the whole setting, not the tail of a longer name or
    // the start of a longer value.
    EXPECT_NE(lineWith(run.output, "Einstellungen: ").find(" showLabels=1 "), std::string::npos);
    // Far to near, projected into the 800 x 600 window: the middle one at its centre.
    EXPECT_EQ(sceneLines(run.output), (std::vector<std::string>{"Fern\t441,279\t1", "Mitte\t400,300\t1",
                                                                  "Nah\t371,357\t1"}));
}

TEST(ViewVerb, TheWindowSizeAndTheMouseMoveTheProjection)
{
    CheckRun small = runCheck("view " + viewMap("Drei.sxmap") + " --size 400,300 --scene");
    ASSERT_EQ(small.exitCode, 0) << small.output;
    // Index 1 is the middle star, since the scene is listed far to near. Half the window size
    // halves its centre from 400,300 to 200,150.
    EXPECT_EQ(sceneLines(small.output)[1], "Mitte\t200,150\t1");

    CheckRun dragged = runCheck("view " + viewMap("Drei.sxmap") + " --drag 60,0");
    ASSERT_EQ(dragged.exitCode, 0) << dragged.output;
    // The camera line of the untouched view, as the first test expects it. The drag has to change
    // it, but the new position is left open.
    EXPECT_NE(lineWith(dragged.output, "Kamera: "), "Kamera: Auge 3.0000,0.0000,0.0000 Ziel 0.0000,0.0000,0.0000");

    CheckRun wheeled = runCheck("view " + viewMap("Drei.sxmap") + " --wheel 3");
    ASSERT_EQ(wheeled.exitCode, 0) << wheeled.output;
    EXPECT_NE(lineWith(wheeled.output, "Kamera: "), "Kamera: Auge 3.0000,0.0000,0.0000 Ziel 0.0000,0.0000,0.0000");
}

TEST(ViewVerb, F11SwitchesTheViewAndKeepsTheMap)
{
    // --scene stands before the key here, yet the scene printed is that of the last frame, after
    // the switch.
    CheckRun run = runCheck("view " + viewMap("Drei.sxmap") + " --scene --key F11 --frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(lineWith(run.output, "Titel: "), "Titel: Drei Sterne");
    // The fake desktop's screen is 1920 x 1080.
    EXPECT_EQ(sceneLines(run.output)[1], "Mitte\t960,540\t1");
}

// Loading fails before there is a view to print, so both verbs must give the same text for the
// same path. Comparing the two outputs avoids repeating the messages here.
TEST(ViewVerb, AnInvalidMapIsReportedAsMapReportsIt)
{
    CheckRun view = runCheck("view " + viewMap("Kaputt.sxmap"));
    CheckRun map = runCheck("map " + viewMap("Kaputt.sxmap"));
    EXPECT_EQ(view.exitCode, 1);
    // No view section may follow the messages of a failed load.
    EXPECT_EQ(view.output.find("=== view"), std::string::npos);
    EXPECT_EQ(view.output, map.output);
}

TEST(ViewVerb, UnknownActionsAndMissingFilesAreUsageErrors)
{
    // Exit code 2 marks a wrong call, as opposed to the 1 of a map that cannot be loaded. The map
    // itself is valid in the first two calls, so the code must come from the unknown option and
    // the unknown key name.
    EXPECT_EQ(runCheck("view " + viewMap("Drei.sxmap") + " --bogus").exitCode, 2);
    EXPECT_EQ(runCheck("view " + viewMap("Drei.sxmap") + " --key Nope").exitCode, 2);
    EXPECT_EQ(runCheck("view").exitCode, 2);
}

} // namespace
