#include "CheckRunner.h"

#include <gtest/gtest.h>

TEST(CheckXml, PrintsMessagesThenTree)
{
    struct Case {
        const char* file;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"xml/tree.xml", 0,
         "=== tree\n"
         "<sxmap>@3 name=\"Gr\xC3\xBC\xC3\x9F" "e\" note=\"a\\\\b \\x80\\x01\"\n"
         "  <system>@4 name=\"Sol\"\n"
         "  <label>@5\n"
         "    \"\xC2\xAB" "Hier\xC2\xBB & \\\"dort\\\"\"\n"
         "  \"\\n\"\n"},
        // A failed read: the message without a line break of its own gets one at the end.
        {"xml/mismatch.xml", 1, "Zeile 3: Tag <b> (Zeile 2) beendet mit </a>\n"},
        // The root slot holds an empty text: messages, then the tree on a line of its own.
        {"xml/instruction.xml", 1, "Zeile 2: Warnung, Instruktion <?style?> ignoriert\n=== tree\n\"\"\n"},
        {"xml/notxml.xml", 1, "keine g\xC3\xBCltige XML-Datei\n"},
    };
    for (const Case& c : cases)
        expectCheck("xml " + fixture(c.file), c.exitCode, c.output);
}

TEST(CheckXml, UsageAndUnreadableFiles)
{
    expectCheck("xml /nonexistent/datei.sxmap", 2,
                "Datei kann nicht ge\xC3\xB6" "ffnet werden: /nonexistent/datei.sxmap\n");

    EXPECT_EQ(runCheck("xml").exitCode, 2);
    EXPECT_EQ(runCheck("").exitCode, 2);
    CheckRun unknown = runCheck("frobnicate");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output.rfind("Unbekannter Befehl: frobnicate\n", 0), 0u);
}
