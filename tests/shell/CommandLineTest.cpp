// The command line: tokens, options, the map option and its messages.

#include "foundation/Random.h"
#include "shell/ShellFixture.h"
#include "shell/Startup.h"

#include <string>

namespace {

std::vector<Text> tokens(std::initializer_list<const char*> words)
{
    std::vector<Text> result;
    for (const char* w : words)
        result.push_back(w);
    return result;
}

// GoogleTest calls only the most derived SetUp, so the base's has to be called by hand before the
// install folder is set.
class CommandLine : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useInstallFolder();
    }
};

} // namespace

TEST_F(CommandLine, TextIsCutAtBlanksAndQuotesGroup)
{
    // Quotes group only at the start of a token and are then dropped, while the other kind stays
    // as text inside them. An open quote runs to the end of the line, and an empty pair still
    // yields a token.
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-fs", {"-fs"}},
        {"  -m\tSol  -s ", {"-m", "Sol", "-s"}},
        {"-m \"Meine Karte.sxmap\" -fs", {"-m", "Meine Karte.sxmap", "-fs"}},
        {"-m 'a \"b\" c'", {"-m", "a \"b\" c"}},
        {"-m \"offen bis zum Ende", {"-m", "offen bis zum Ende"}},
        {"\"\" -fs", {"", "-fs"}},
        {"a\"b c\"", {"a\"b", "c\""}}, // a quote inside a token is an ordinary character
    };
    for (const Case& c : cases) {
        std::vector<Text> got = splitCommandLine(c.text);
        // Has to stop the test on a mismatch, because the loop below uses the index for both
        // lists.
        ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_STREQ(got[i].c_str(), c.tokens[i].c_str()) << c.text;
    }
}

TEST_F(CommandLine, OptionsAfterSlashOrDash)
{
    // The map option looks for its file during parsing, so without this one the rows that name Sol
    // would fail.
    makeFile("Maps/Sol.sxmap");
    // A slash replaces the first dash only: "/fs" equals "-fs" and "/-fullscreen" equals
    // "--fullscreen". The screen saver rows expect full screen without asking for it, and they
    // name a map so that none is picked at random.
    struct Case {
        std::vector<Text> tokens;
        bool fullScreen;
        bool screenSaver;
    } cases[] = {
        {tokens({"-fs"}), true, false},          {tokens({"/fs"}), true, false},
        {tokens({"--fullscreen"}), true, false}, {tokens({"/-fullscreen"}), true, false},
        {tokens({"-s", "-m", "Sol"}), true, true}, {tokens({"/s", "/m", "Sol"}), true, true},
        {tokens({"--screensaver", "--map", "Sol"}), true, true},
        {tokens({"/-screensaver", "/-map", "Sol"}), true, true},
        {tokens({"-m", "Sol"}), false, false},
    };
    for (const Case& c : cases) {
        StartOptions options;
        ASSERT_TRUE(parseCommandLine(c.tokens, options)) << c.tokens[0].c_str();
        EXPECT_EQ(options.fullScreen, c.fullScreen) << c.tokens[0].c_str();
        EXPECT_EQ(options.screenSaver, c.screenSaver) << c.tokens[0].c_str();
    }
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(CommandLine, UnknownOptionsAndStrayWordsEndTheProgram)
{
    // Names are matched exactly, including letter case and the number of dashes: "-map" is unknown
    // although "--map" is an option. A file name alone is refused too, as it must follow the map
    // option.
    const char* rejected[] = {"-map", "-FS", "-Fs", "Sol.sxmap", "/x", "-", "--", ""};
    for (const char* token : rejected) {
        fake.messageBoxes.clear();
        StartOptions options;
        // The valid "-fs" comes first, so the failure and the name in the message must come from
        // the second token.
        EXPECT_FALSE(parseCommandLine(tokens({"-fs", token}), options)) << token;
        ASSERT_EQ(fake.messageBoxes.size(), 1u) << token;
        const RecordedMessageBox& box = fake.messageBoxes[0];
        EXPECT_EQ(box.text, Text(("Warnung: Unbekannte Option " + std::string(token) + " in der Kommandozeile\nAbbruch.").c_str()));
        EXPECT_STREQ(box.title.c_str(), "Astrava-Meldung");
        EXPECT_EQ(box.type, MB_ICONWARNING);
        EXPECT_EQ(box.owner, 0u);
    }
}

TEST_F(CommandLine, TheMapOptionNeedsAFileName)
{
    // The name counts as missing when the line ends, when the word is empty, or when an option
    // follows. In the row with "/-map" the later "Sol" does not help, since the first map option
    // has already failed.
    const std::vector<Text> missing[] = {tokens({"-m"}), tokens({"--map", ""}), tokens({"-m", "-fs"}),
                                         tokens({"-m", "/s"}), tokens({"-m", "/-map", "Sol"}), tokens({"-m", "-x"})};
    for (const auto& t : missing) {
        fake.messageBoxes.clear();
        StartOptions options;
        EXPECT_FALSE(parseCommandLine(t, options));
        ASSERT_EQ(fake.messageBoxes.size(), 1u);
        EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Fehlender Dateiname\nAbbruch.");
        EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
        EXPECT_EQ(fake.messageBoxes[0].owner, 0u);
    }
}

TEST_F(CommandLine, MapNamesAreFoundInMapsThenInTheInstallFolder)
{
    makeFile("Maps/Foo.sxmap");
    makeFile("Bar.sxmap");
    makeFile("Maps/Foo.bar");
    makeFile("Baz.bar");
    makeFile("Maps/sol.SXMAP");
    // "Foo" has no extension and gets ".sxmap", so it finds Foo.sxmap and not the Foo.bar beside
    // it, while "Foo.bar" keeps its own. The result carries the spelling on disk: "Sol" gives
    // "Maps/sol.SXMAP".
    struct Case {
        const char* token;
        std::string found;
    } cases[] = {
        {"Foo", installPath("Maps/Foo.sxmap")},
        {"Bar", installPath("Bar.sxmap")},
        {"Foo.bar", installPath("Maps/Foo.bar")},
        {"Baz.bar", installPath("Baz.bar")},
        {"Sol", installPath("Maps/sol.SXMAP")},      // letter case does not matter
        {"/no/such/map.sxmap", "/no/such/map.sxmap"}, // an absolute path is taken unchecked
    };
    for (const Case& c : cases) {
        StartOptions options;
        ASSERT_TRUE(parseCommandLine(tokens({"-m", c.token}), options)) << c.token;
        EXPECT_STREQ(options.document.c_str(), c.found.c_str()) << c.token;
    }
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(CommandLine, AMissingMapFileEndsTheProgramNamingTheExtendedName)
{
    // The message shows the name that was searched for: "Nix" has become "Nix.sxmap", while
    // "Nix.bar" stays as typed.
    struct Case {
        const char* token;
        const char* message;
    } cases[] = {
        {"Nix", "Datei 'Nix.sxmap' nicht gefunden\nAbbruch."},
        {"Nix.bar", "Datei 'Nix.bar' nicht gefunden\nAbbruch."},
    };
    for (const Case& c : cases) {
        fake.messageBoxes.clear();
        StartOptions options;
        EXPECT_FALSE(parseCommandLine(tokens({"-m", c.token}), options));
        ASSERT_EQ(fake.messageBoxes.size(), 1u);
        EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), c.message);
        // A file that is not found gets the error icon; mistakes in the options themselves get the
        // warning icon.
        EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
        EXPECT_EQ(fake.messageBoxes[0].owner, 0u);
    }
}

TEST_F(CommandLine, ALaterMapReplacesAnEarlierOne)
{
    makeFile("Maps/A.sxmap");
    makeFile("Maps/B.sxmap");
    StartOptions options;
    // The short and the long form set the same value, so the last one stays. Both files exist,
    // because a missing one would end the parsing.
    ASSERT_TRUE(parseCommandLine(tokens({"-m", "A", "--map", "B"}), options));
    EXPECT_STREQ(options.document.c_str(), installPath("Maps/B.sxmap").c_str());
}

TEST_F(CommandLine, TheScreenSaverPicksARandomMapOrEndsQuietly)
{
    // No map file has been made yet, so there is nothing to pick. Parsing fails as it does for a
    // wrong option, but without a message box.
    StartOptions none;
    EXPECT_FALSE(parseCommandLine(tokens({"-s"}), none));
    EXPECT_TRUE(fake.messageBoxes.empty());

    makeFile("Maps/Eins.sxmap");
    makeFile("Maps/Zwei.SXMAP");
    makeFile("Maps/nicht.txt");
    // A fixed seed makes the pick repeatable, yet the check below accepts either map and does not
    // depend on which one comes up.
    seedRandom(12345);
    StartOptions options;
    ASSERT_TRUE(parseCommandLine(tokens({"-s"}), options));
    EXPECT_TRUE(options.screenSaver);
    EXPECT_TRUE(options.fullScreen);
    // A random pick is a bare file name, unlike the full path that the map option gives. The
    // extension matches in either letter case, and the text file must not be chosen.
    EXPECT_TRUE(options.document == "Eins.sxmap" || options.document == "Zwei.SXMAP") << options.document.c_str();
    EXPECT_TRUE(fake.messageBoxes.empty());
}
