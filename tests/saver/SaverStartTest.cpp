// What every start checks first: the stored install folder and its maps; the two messages.

#include "resources/DialogResource.h"
#include "saver/SaverFixture.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Written in the form that boxes() builds. The last part is the icon; 16 is the value of
// MB_ICONERROR.
const std::string pathNotFound = "AstravaSaver|Astrava-Pfad wurde nicht gefunden!|16";
const std::string noMaps = "AstravaSaver|Keine verwendbaren Karten gefunden!|16";

} // namespace

TEST_F(SaverTest, EveryActionEndsAtTheMessageWhenTheInstallFolderIsNotTheViewers)
{
    struct Case {
        const char* what;
        bool storePath;
        bool viewerFile;
        bool mapsFolder;
    };
    // Each case breaks one condition and keeps the other two, so the message can be traced to that
    // condition alone.
    const Case cases[] = {
        {"no stored path", false, true, true},
        {"no viewer file", true, false, true},
        {"no Maps folder", true, true, false},
    };
    for (const Case& c : cases) {
        // The first list spells out its type, from which the type of the other braced lists
        // follows. Three cases with four command lines make twelve runs.
        for (const std::vector<Text>& arguments : {std::vector<Text>{}, {"/s"}, {"/c"}, {"/p", "77"}}) {
            SCOPED_TRACE(std::string(c.what) + " / " + (arguments.empty() ? "" : arguments[0].c_str()));
            fake.messageBoxes.clear();
            fake.registryValues.clear();
            // The folder is rebuilt for each run. Otherwise the Maps folder made for "no viewer
            // file" would still be there for "no Maps folder", and that case would test nothing.
            fs::remove_all(install);
            fs::create_directories(install);
            if (c.viewerFile)
                std::ofstream(fs::path(install) / "astrava") << "viewer";
            if (c.mapsFolder) {
                fs::create_directories(fs::path(install) / "Maps");
                std::ofstream(fs::path(install) / "Maps" / "Sol.sxmap") << "<sxmap/>";
            }
            if (c.storePath)
                store("path", install);
            EXPECT_EQ(run(arguments), 0);
            EXPECT_EQ(boxes(), std::vector<std::string>{pathNotFound});
            EXPECT_EQ(fake.messageBoxes.front().owner, 0u);
        }
    }
    // These records are not cleared inside the loops, so one check here covers all twelve runs.
    EXPECT_TRUE(dialogs.shownDialogs.empty());
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_FALSE(preview.created);
}

TEST_F(SaverTest, AnEmptyStoredPathIsLookedForAtTheRoot)
{
    // "/astrava" and "/Maps" are not there on a test machine.
    makeInstallFolder({"Sol.sxmap"});
    // Replaces the path that makeInstallFolder has just stored. The complete folder stays on disk,
    // so only the stored value can lead to the message.
    store("path", "");
    EXPECT_EQ(run({"/s"}), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{pathNotFound});
    EXPECT_TRUE(processes.runs.empty());
}

TEST_F(SaverTest, AStoredPathTooLongForTheReadingBufferCountsAsMissing)
{
    // Install folders whose paths are 255 characters (the most the buffer holds) and 256 long.
    const std::string base = (root / "").string();
    for (size_t length : {255u, 256u}) {
        SCOPED_TRACE(length);
        fake.messageBoxes.clear();
        processes.runs.clear();
        // The base ends in a slash, so the letters form a single folder name: a base of 60
        // characters gets 195 letters for 255 and 196 for 256. Different letters keep the two
        // folders apart.
        install = base + std::string(length - base.size(), length == 255 ? 'a' : 'b');
        makeInstallFolder({"Sol.sxmap"});
        // Makes sure the stored path has the intended length, since both folders are complete and
        // only the length may decide the outcome.
        ASSERT_EQ(fake.registryValues["path"].length(), static_cast<int>(length));
        run({"/s"});
        if (length == 255) {
            EXPECT_TRUE(fake.messageBoxes.empty());
            EXPECT_EQ(processes.runs.size(), 1u);
        } else {
            EXPECT_EQ(boxes(), std::vector<std::string>{pathNotFound});
            EXPECT_TRUE(processes.runs.empty());
        }
    }
}

TEST_F(SaverTest, WithoutMapFilesEveryActionEndsAtTheMessage)
{
    makeInstallFolder({});
    // Files of other kinds are no maps.
    std::ofstream(fs::path(install) / "Maps" / "Nahsterne.sxlib") << "<library/>";
    // Both extensions begin like that of a map, so a comparison of the first letters alone would
    // let them through.
    std::ofstream(fs::path(install) / "Maps" / "Sol.sxsys") << "<system/>";
    for (const std::vector<Text>& arguments : {std::vector<Text>{}, {"/s"}, {"/c"}, {"/p", "77"}}) {
        fake.messageBoxes.clear();
        EXPECT_EQ(run(arguments), 0);
        EXPECT_EQ(boxes(), std::vector<std::string>{noMaps});
    }
    EXPECT_TRUE(dialogs.shownDialogs.empty());
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_FALSE(preview.created);
}

TEST_F(SaverTest, MapFilesAreFoundWhateverTheLetterCaseOfTheirExtension)
{
    makeInstallFolder({"Alt.SXMAP"});
    run({"/c"});
    EXPECT_TRUE(fake.messageBoxes.empty());
    ASSERT_EQ(dialogs.shownDialogs.size(), 1u);
    const std::vector<Text>& entries = dialogs.listEntries(1001);
    // The list holds the fixed "<random>" entry and the one file, whose name keeps its spelling
    // from the disk.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].c_str(), "<random>");
    EXPECT_STREQ(entries[1].c_str(), "Alt.SXMAP");
}
