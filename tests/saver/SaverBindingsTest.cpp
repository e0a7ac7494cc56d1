// The two stored values, their defaults and the settings dialog.

#include "platform/Platform.h"
#include "resources/DialogResource.h"
#include "saver/AstravaSaver.h"
#include "saver/SaverFixture.h"
#include "saver/SaverSettings.h"

#include <set>

namespace {

// Constants at namespace scope can be used in the lambdas below without a capture, which those
// converted to plain function pointers could not have.
constexpr int mapList = SaverMapChoiceControl;
constexpr int pathField = SaverInstallPathControl;

// A store that refuses the writes of some values and notes every attempt.
class PickyStore final : public FakePlatform {
public:
    // Value names to refuse, compared exactly; left empty, nothing is refused here.
    std::set<std::string> refused;
    std::vector<std::string> attempts;
    bool registryWrite(const char* name, const Text& value) override
    {
        // Noted before the check, so that refused names appear in the list too, in the order of
        // the calls.
        attempts.push_back(name);
        if (refused.count(name))
            return false;
        return FakePlatform::registryWrite(name, value);
    }
};

} // namespace

// A stored choice counts only if it is "<random>" or exactly the name of a map in the folder,
// including letter case. Otherwise ZO-Rezizerez.sxmap is taken if it is there, again by exact
// name, and "<random>" if not.
TEST_F(SaverTest, TheMapChoiceFallsBackToItsDefault)
{
    struct Case {
        const char* what;
        std::vector<std::string> maps;
        const char* storedMap; // null: none stored
        const char* chosen;
    };
    // 252 characters plus the six of ".sxmap" make 258. The string stands outside the table
    // because the table keeps only a pointer into it.
    const std::string tooLong = std::string(252, 'x') + ".sxmap";
    const Case cases[] = {
        {"nothing stored", {"Sol.sxmap"}, nullptr, "<random>"},
        {"nothing stored, preferred map there", {"Sol.sxmap", "ZO-Rezizerez.sxmap"}, nullptr, "ZO-Rezizerez.sxmap"},
        {"preferred map only in other letter case", {"zo-rezizerez.sxmap"}, nullptr, "<random>"},
        {"a stored map", {"Sol.sxmap", "ZO-Rezizerez.sxmap"}, "Sol.sxmap", "Sol.sxmap"},
        {"stored <random>", {"Sol.sxmap", "ZO-Rezizerez.sxmap"}, "<random>", "<random>"},
        {"stored map in other letter case", {"Sol.sxmap"}, "sol.sxmap", "<random>"},
        {"stored map gone", {"Sol.sxmap", "ZO-Rezizerez.sxmap"}, "Weg.sxmap", "ZO-Rezizerez.sxmap"},
        {"stored value too long", {"Sol.sxmap"}, tooLong.c_str(), "<random>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Folder and store are emptied before they are filled again, so that no map file or stored
        // choice of the previous case can decide this one.
        std::filesystem::remove_all(install);
        fake.registryValues.clear();
        makeInstallFolder(c.maps);
        if (c.storedMap)
            store("screenSaverMap", c.storedMap);
        SaverSettings settings(fake, dialogs);
        ASSERT_TRUE(settings.prepare());
        EXPECT_STREQ(settings.screenSaverMap.c_str(), c.chosen);
        EXPECT_STREQ(settings.installPath.c_str(), install.c_str());
        // One more than the files, for the "<random>" entry, which comes first.
        EXPECT_EQ(settings.mapChoices.size(), c.maps.size() + 1);
        EXPECT_STREQ(settings.mapChoices.front().c_str(), "<random>");
    }
}

// The result of loadAll tells whether the values were found in the store, not whether they were
// usable. prepare succeeds even with the map choice missing.
TEST_F(SaverTest, LoadingReportsMissingValues)
{
    makeInstallFolder({"Sol.sxmap"});
    SaverSettings settings(fake, dialogs);
    ASSERT_TRUE(settings.prepare());
    EXPECT_FALSE(settings.loadAll()); // "screenSaverMap" is not stored yet
    store("screenSaverMap", "Gone.sxmap");
    EXPECT_TRUE(settings.loadAll());  // replaced by the default, but read
    EXPECT_STREQ(settings.screenSaverMap.c_str(), "<random>");
}

TEST_F(SaverTest, TheDialogShowsTheFolderAndTheSortedMapsWithTheStoredOneSelected)
{
    makeInstallFolder({"Zeta.sxmap", "alpha.sxmap", "Beta.sxmap"});
    store("screenSaverMap", "Beta.sxmap");
    // Actions are queued before the dialog runs and are carried out while it is open, so the
    // controls can be inspected only in here.
    dialogs.userActions.push_back([&](FakeDialogHost& d) {
        EXPECT_STREQ(d.control(pathField)->text.c_str(), install.c_str());
        std::vector<std::string> entries;
        for (const Text& e : d.listEntries(mapList))
            entries.push_back(e.c_str());
        // The order ignores letter case: by plain byte values "Beta" and "Zeta" would come before
        // "alpha". "<random>" is not sorted in but stays on top.
        EXPECT_EQ(entries, (std::vector<std::string>{"<random>", "alpha.sxmap", "Beta.sxmap", "Zeta.sxmap"}));
        EXPECT_STREQ(d.control(mapList)->text.c_str(), "Beta.sxmap");
        d.pressEscape();
    });
    // No arguments at all mean the settings dialog, just like "/c".
    run({});
    EXPECT_FALSE(dialogs.starved);
}

// Needs a file system that tells letter case apart; elsewhere the first two names would be one
// file.
TEST_F(SaverTest, TheStoredMapIsSelectedByItsExactName)
{
    // Two files whose names differ only in letter case: each is kept as it is.
    makeInstallFolder({"a.sxmap", "A.sxmap", "ab.sxmap"});
    // Both spellings are tried, because a search ignoring case would find the same entry for each
    // and fail for one of them. "ab.sxmap" would expose a search that is content with the
    // beginning of a name.
    for (const char* map : {"A.sxmap", "a.sxmap"}) {
        SCOPED_TRACE(map);
        store("screenSaverMap", map);
        dialogs.userActions.push_back([&](FakeDialogHost& d) {
            EXPECT_STREQ(d.control(mapList)->text.c_str(), map);
            d.press(1);
        });
        run({"/c"});
        EXPECT_EQ(stored("screenSaverMap"), map);
    }
}

TEST_F(SaverTest, OkStoresBothValuesEvenUnchanged)
{
    makeInstallFolder({"Sol.sxmap", "Neue Welt.sxmap"});
    // With no choice stored, the "<random>" found after OK must have been written by the dialog,
    // although the user changed nothing.
    fake.registryValues.erase("screenSaverMap");
    SaverSettings settings(fake, dialogs);
    ASSERT_TRUE(settings.prepare());
    dialogs.userActions.push_back([](FakeDialogHost& d) { d.press(1); });
    EXPECT_TRUE(settings.runDialog());
    EXPECT_EQ(stored("path"), install);
    EXPECT_EQ(stored("screenSaverMap"), "<random>");
    EXPECT_EQ(dialogs.result, 1);
    EXPECT_TRUE(dialogs.messageBoxes.empty());

    // The second dialog runs on the same settings object. The list is not left before OK, so
    // pressing OK alone has to bring the new choice into the store.
    dialogs.userActions.push_back([](FakeDialogHost& d) {
        d.choose(mapList, "Neue Welt.sxmap");
        d.press(1);
    });
    EXPECT_TRUE(settings.runDialog());
    EXPECT_EQ(stored("screenSaverMap"), "Neue Welt.sxmap");
}

TEST_F(SaverTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    makeInstallFolder({"Sol.sxmap"});
    using Action = void (*)(FakeDialogHost&);
    // Lambdas without captures convert to plain function pointers, so the three ways fit into one
    // array.
    const std::pair<const char*, Action> ways[] = {
        {"Abbrechen", [](FakeDialogHost& d) { d.press(2); }},
        {"Escape", [](FakeDialogHost& d) { d.pressEscape(); }},
        {"close box", [](FakeDialogHost& d) { d.closeBox(); }},
    };
    for (const auto& [what, way] : ways) {
        SCOPED_TRACE(what);
        fake.registryValues.clear();
        fake.registryKeyPresent = false;
        // The path is the only value in the store, so the size of 1 checked below proves that
        // nothing was added.
        store("path", install);
        SaverSettings settings(fake, dialogs);
        ASSERT_TRUE(settings.prepare());
        // runDialog must reset this flag, otherwise a cancelled dialog would be reported as
        // accepted.
        settings.accepted = true; // from an earlier dialog
        dialogs.userActions.push_back([way](FakeDialogHost& d) {
            d.choose(mapList, "Sol.sxmap");
            d.leave(mapList);
            way(d);
        });
        EXPECT_FALSE(settings.runDialog());
        // All three ways end with the result of the cancel button, 2.
        EXPECT_EQ(dialogs.result, 2);
        EXPECT_EQ(fake.registryValues.count("screenSaverMap"), 0u);
        EXPECT_EQ(fake.registryValues.size(), 1u);
        // The choice reached the value when the list lost the focus; it is just not written.
        EXPECT_STREQ(settings.screenSaverMap.c_str(), "Sol.sxmap");
    }
}

TEST_F(SaverTest, AFailedWriteIsReportedAndTheDialogClosesAnyway)
{
    // Takes the place of the fixture's store, while dialogs, preview and processes stay shared, so
    // the message can be checked on the usual dialog host.
    PickyStore picky;
    SaverServices pickyServices{picky, dialogs, preview, processes};
    makeInstallFolder({"Sol.sxmap"});
    picky.registryKeyPresent = true;
    // Set directly and not through registryWrite, so that attempts holds only what the dialog
    // writes.
    picky.registryValues["path"] = install.c_str();
    picky.refused = {"path"};
    dialogs.userActions.push_back([](FakeDialogHost& d) {
        d.choose(mapList, "Sol.sxmap");
        d.press(1);
    });
    runAstravaSaver(pickyServices, {"/c"});
    // Every value was tried, in order, although the first failed.
    EXPECT_EQ(picky.attempts, (std::vector<std::string>{"path", "screenSaverMap"}));
    EXPECT_STREQ(picky.registryValues["screenSaverMap"].c_str(), "Sol.sxmap");
    // One message for the whole dialog, not one for each value. The second half shows it more
    // sharply: there both writes fail and still a single box appears.
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    const FakeDialogBox& box = dialogs.messageBoxes.front();
    EXPECT_STREQ(box.text.c_str(), "Es konnte nicht in die Registry geschrieben werden!");
    EXPECT_STREQ(box.title.c_str(), "AstravaSaver");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.owner, dialogs.current); // owned by the dialog
    EXPECT_TRUE(dialogs.ended);
    EXPECT_EQ(dialogs.result, 1);

    // A store that takes nothing at all: the same message, the dialog still accepted.
    dialogs.messageBoxes.clear();
    // From here on the fixture's own store is used again, not the picky one.
    fake.failRegistryWrites = true;
    SaverSettings settings(fake, dialogs);
    ASSERT_TRUE(settings.prepare());
    dialogs.userActions.push_back([](FakeDialogHost& d) { d.press(1); });
    // True means that OK was pressed, not that the values were stored.
    EXPECT_TRUE(settings.runDialog());
    EXPECT_EQ(dialogs.messageBoxes.size(), 1u);
    // The message goes through the dialog host; the platform's own message boxes stay unused.
    EXPECT_TRUE(fake.messageBoxes.empty());
}

TEST_F(SaverTest, ADialogThatCannotBeMadeLeavesEverythingAsItWas)
{
    makeInstallFolder({"Sol.sxmap"});
    // No user action is queued, since no dialog will be open to carry it out.
    dialogs.failCreation = true;
    SaverSettings settings(fake, dialogs);
    ASSERT_TRUE(settings.prepare());
    // The same result as after a cancel, so a caller cannot tell the two apart by it.
    EXPECT_FALSE(settings.runDialog());
    // The one value was there before the dialog was tried.
    EXPECT_EQ(fake.registryValues.size(), 1u);
    EXPECT_TRUE(fake.messageBoxes.empty());
}
