// Documents reaching a window: every failure and its box, what happens to the view, drops and
// load requests. The files are small documents in the install folder, read by the real loader.

#include "shell/ShellFixture.h"

#include <string>

namespace {

const std::string xmlHead = "<?xml version=\"1.0\"?>\n";

// Each test starts with an open window that has no view yet, with the install folder as current
// directory, two valid maps and one that is refused. The base SetUp has to run first, because it
// creates the folders the maps are written into.
class Loading : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useInstallFolder();
        makeMap("Maps/Sol.sxmap", "Sol");
        makeMap("Maps/Wega.sxmap", "Wega");
        // Well-formed XML, but unlike the files from makeMap it has neither a center nor a system.
        // It therefore gets past the XML reader and fails only as a map.
        makeFile("Maps/Falsch.sxmap", xmlHead + "<sxmap name=\"Falsch\" radius=\"100\"/>\n");
        window = ToplevelWindow::open(services, false, false, EmptyText);
        ASSERT_NE(window, nullptr);
    }

    std::string opening(const std::string& relative) const
    {
        // The text every box about a failed load begins with when the file was found. The literal
        // is split after \xD6 because the following "ff" would otherwise be read as more hex
        // digits of the escape.
        return "\xD6" "ffne " + installPath(relative) + "...\n\n";
    }

    // Shows Sol, so that there is a view whose map must survive what follows.
    TestCanvas* showSol()
    {
        // A bare file name is looked up in Maps, which is why the boxes below show the full path
        // with Maps in it.
        window->openDocument("Sol.sxmap");
        EXPECT_TRUE(window->canvas);
        fake.messageBoxes.clear();
        return canvasOf(window);
    }

    static bool endsWith(const std::string& s, const std::string& tail)
    {
        // The length is compared first: for a text shorter than the tail the unsigned subtraction
        // would wrap round and compare would throw.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    ToplevelWindow* window = nullptr;
};

} // namespace

TEST_F(Loading, AValidMapGetsAViewThatWelcomesRendersAndNamesItselfInTheTitle)
{
    window->openDocument("Sol.sxmap");
    ASSERT_TRUE(window->canvas);
    TestCanvas* view = canvasOf(window);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(view->mapName(), "Sol");
    EXPECT_EQ(view->welcomes, 1);
    EXPECT_EQ(view->captions, 1);
    EXPECT_TRUE(view->windowed());
    EXPECT_EQ(ToplevelWindow::activeWindow(), window);
    EXPECT_STREQ(fake.windowText(window->window).c_str(), "Astrava - (c) Velmar 2005:  Sol");
    EXPECT_TRUE(view->screenSaverStarts.empty());
    EXPECT_FALSE(fake.isCursorHidden(window->window));
}

TEST_F(Loading, ASecondMapReinitialisesTheView)
{
    TestCanvas* view = showSol();
    window->openDocument("Wega.sxmap");
    // The same view object stays in place and takes the new map through reinitialise, so the
    // counters below continue from the first load: captions goes from 1 to 2 while welcomes stays
    // at 1.
    EXPECT_EQ(canvasOf(window), view);
    EXPECT_EQ(view->reinitialisations, 1);
    EXPECT_EQ(view->mapName(), "Wega");
    EXPECT_EQ(view->welcomes, 1); // the welcome belongs to a new view
    EXPECT_EQ(view->captions, 2);
    EXPECT_STREQ(fake.windowText(window->window).c_str(), "Astrava - (c) Velmar 2005:  Wega");
}

TEST_F(Loading, AFileThatCannotBeReadIsReportedAndTheViewStays)
{
    TestCanvas* view = showSol();
    // The file exists, so the lookup succeeds and the failure comes from reading its content. A
    // missing file takes another path, with an empty name in the box.
    makeFile("Maps/Kaputt.sxmap", "kein XML\n");
    window->openDocument("Kaputt.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    const RecordedMessageBox& box = fake.messageBoxes[0];
    const std::string text = box.text.c_str();
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the given prefix. The other tests use the same idiom.
    EXPECT_EQ(text.rfind(opening("Maps/Kaputt.sxmap"), 0), 0u) << text;
    EXPECT_GT(text.size(), opening("Maps/Kaputt.sxmap").size()); // the reader says why
    EXPECT_STREQ(box.title.c_str(), "Astrava: Ladefehler");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.owner, window->window);
    EXPECT_EQ(canvasOf(window), view);
    EXPECT_EQ(view->mapName(), "Sol");
    EXPECT_EQ(view->captions, 2); // the caption of the map still shown comes back
}

TEST_F(Loading, AMissingFileIsOpenedAsTheEmptyName)
{
    // No file matches, so the lookup yields an empty name and the loader is called with it. The
    // box therefore shows nothing between the verb and the dots, and the requested name does not
    // appear.
    window->openDocument("Fehlt.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(std::string(fake.messageBoxes[0].text.c_str()).rfind("\xD6" "ffne ...\n\n", 0), 0u);
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava: Ladefehler");
    EXPECT_EQ(fake.messageBoxes[0].owner, 0u); // no active window yet
}

TEST_F(Loading, ADocumentWithoutRootElementIsAnXmlError)
{
    // The first node after the XML declaration is a processing instruction, not an element. The
    // load ends with the XML error even though an sxmap element follows.
    makeFile("Maps/Seltsam.sxmap", xmlHead + "<?seltsam?>\n<sxmap/>\n");
    window->openDocument("Seltsam.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    const std::string text = fake.messageBoxes[0].text.c_str();
    EXPECT_EQ(text.rfind(opening("Maps/Seltsam.sxmap"), 0), 0u) << text;
    EXPECT_TRUE(endsWith(text, "\nXML-Fehler!")) << text;
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava: Ladefehler");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
}

TEST_F(Loading, AnInvalidMapIsReportedInPagesAndTheViewKeepsItsMap)
{
    TestCanvas* view = showSol();
    window->openDocument("Falsch.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    const RecordedMessageBox& box = fake.messageBoxes[0];
    const std::string text = box.text.c_str();
    EXPECT_EQ(text.rfind(opening("Maps/Falsch.sxmap") + "<sxmap> (Zeile 2): ", 0), 0u) << text;
    EXPECT_TRUE(endsWith(text, "\n\nKarte wurde *nicht* geladen.")) << text;
    EXPECT_STREQ(box.title.c_str(), "Astrava-Meldung");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.owner, window->window);
    EXPECT_EQ(view->mapName(), "Sol");
    // The map is checked before the view is touched. A count of 0 shows that the view was never
    // asked to take the bad map, not merely that it kept the old one.
    EXPECT_EQ(view->reinitialisations, 0);
}

TEST_F(Loading, AnInvalidMapOfFortyLinesComesInThreePages)
{
    std::string file = xmlHead + "<sxmap name=\"Viele\" center=\"0,0,0\" radius=\"100\">\n";
    for (int i = 0; i < 36; ++i)
        file += "<system name=\"S" + std::to_string(i) + "\"/>\n"; // each without its position
    file += "</sxmap>\n";
    makeFile("Maps/Viele.sxmap", file);
    window->openDocument("Viele.sxmap");
    // "Öffne", an empty line, 36 messages, an empty line and the verdict: 40 lines.
    ASSERT_EQ(fake.messageBoxes.size(), 3u);
    // 40 lines at no more than 16 a page need 3 pages, and 40 / 3 rounded up gives 14 lines each:
    // 14, 14 and 12. A page has one line feed fewer than lines, because the feed at a page break
    // is dropped, hence 13, 13 and 11.
    EXPECT_EQ(fake.messageBoxes[0].text.count('\n'), 13);
    EXPECT_EQ(fake.messageBoxes[1].text.count('\n'), 13);
    EXPECT_EQ(fake.messageBoxes[2].text.count('\n'), 11);
    EXPECT_TRUE(endsWith(fake.messageBoxes[2].text.c_str(), "Karte wurde *nicht* geladen."));
}

TEST_F(Loading, FilesOfOtherKindsAreRefusedByTheirRoot)
{
    TestCanvas* view = showSol();
    // The first three roots are known kinds that cannot be shown, the last two are unknown. The
    // extension does not decide: Conf.sxmap is refused as a config file because of its root.
    struct Case {
        const char* file;
        const char* root;
        const char* ending;
    } cases[] = {
        {"Bib.sxlib", "library", "library-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"Sys.sxsys", "system", "system-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"Conf.sxmap", "config", "config-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"Gross.sxmap", "Library", "unbekanntes Root-Tag <Library>\n"}, // names compare exactly
        {"Karte.sxmap", "karte", "unbekanntes Root-Tag <karte>\n"},
    };
    for (const Case& c : cases) {
        fake.messageBoxes.clear();
        const std::string relative = std::string("Maps/") + c.file;
        makeFile(relative, xmlHead + "<" + c.root + "/>\n");
        window->openDocument(c.file);
        ASSERT_EQ(fake.messageBoxes.size(), 1u) << c.root;
        // The whole text is compared, so nothing may follow the refusal. In particular the verdict
        // line of an invalid map must not appear here.
        EXPECT_EQ(std::string(fake.messageBoxes[0].text.c_str()), opening(relative) + c.ending);
        EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
        EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
        EXPECT_EQ(view->mapName(), "Sol");
    }
}

TEST_F(Loading, AViewThatCannotTakeTheNewMapIsClosed)
{
    // The view is needed first. Without one, loading Wega would create a new view and never reach
    // reinitialise, where the failure is switched on.
    showSol();
    TestCanvas::failReinitialise = true;
    window->openDocument("Wega.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Interner Fehler, Karte kann nicht geladen werden");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
    EXPECT_FALSE(window->canvas);
    EXPECT_EQ(TestCanvas::destroyed, 1);
    // Without its view the window renders nothing, so the loop waits for messages again.
    EXPECT_EQ(ToplevelWindow::activeWindow(), nullptr);
    EXPECT_FALSE(window->active);
    // The action is run by the fake once the loop has no message left, and it ends the loop. One
    // wait and no idle look prove that the loop blocked for messages instead of polling to render.
    fake.idleActions.push_back([&] { fake.postQuitMessage(0); });
    runLoop();
    EXPECT_EQ(fake.waits, 1);
    EXPECT_EQ(fake.idleLooks, 0);
    EXPECT_FALSE(fake.starved);
}

TEST_F(Loading, AViewWithoutDeviceIsDiscarded)
{
    TestCanvas::failDeviceCreation = true;
    window->openDocument("Sol.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Nicht behebbarer DirectX-Fehler");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
    // The view was created before its device failed, so it has to be dropped again. The window
    // must not become the active one on the strength of a view that is gone.
    EXPECT_FALSE(window->canvas);
    EXPECT_EQ(ToplevelWindow::activeWindow(), nullptr);
}

TEST_F(Loading, WithoutAViewerTheValidMapIsKeptQuietly)
{
    // The viewer factory then returns null without moving the map out of the reference it was
    // given. That is what lets the window still hold the map in keptMap.
    viewerAvailable = false;
    window->openDocument("Sol.sxmap");
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_FALSE(window->canvas);
    ASSERT_TRUE(window->keptMap);
    EXPECT_STREQ(window->keptMap->name.c_str(), "Sol");
}

TEST_F(Loading, AFailedLoadInFullScreenFirstReturnsToAWindow)
{
    window->fullScreenWithoutDocument();
    ASSERT_TRUE(window->canvas);
    ASSERT_FALSE(window->canvas->windowed());
    // The mode is recorded at the moment each box appears. Checking it after the load would not
    // show whether the switch came before the box or after it.
    std::vector<bool> windowedAtBox;
    fake.onMessageBox = [&](const RecordedMessageBox&) { windowedAtBox.push_back(window->canvas->windowed()); };
    window->openDocument("Fehlt.sxmap");
    // The first failure left the view windowed, so this puts it back into full screen. The second
    // load then covers the other kind of failure, a file that is read but is no valid map.
    window->canvas->toggleFullScreen();
    window->openDocument("Falsch.sxmap");
    EXPECT_EQ(windowedAtBox, (std::vector<bool>{true, true}));
    EXPECT_EQ(canvasOf(window)->mapName(), "keine Karte geladen");
}

TEST_F(Loading, InScreenSaverModeEveryLoadWithAViewRestartsTheTour)
{
    ToplevelWindow* saver = ToplevelWindow::open(services, true, true, "Sol.sxmap");
    ASSERT_TRUE(saver->canvas);
    TestCanvas* view = canvasOf(saver);
    EXPECT_EQ(view->screenSaverStarts, std::vector<int>{1});
    EXPECT_TRUE(fake.isCursorHidden(saver->window));
    EXPECT_TRUE(saver->cursorHidden);
    // Even a failed load appends a second 1 to screenSaverStarts, because the view still exists
    // and its tour has to go on with the old map.
    saver->openDocument("Fehlt.sxmap"); // fails, the view stays
    EXPECT_EQ(view->screenSaverStarts, (std::vector<int>{1, 1}));
}

TEST_F(Loading, OneDroppedFileIsOpenedSeveralAreRefused)
{
    const WindowHandle h = window->window;
    // Queued actions run one at a time when the loop has nothing else to do. The drop of one
    // action is thus fully handled before the next action looks at the result.
    fake.idleActions.push_back([&] { fake.dropFiles(h, {installText("Maps/Sol.sxmap"), installText("Maps/Wega.sxmap")}); });
    std::vector<std::string> boxesAfterTwo;
    // Starts as true so that the later check for false also proves that the second action ran.
    bool viewAfterTwo = true;
    fake.idleActions.push_back([&] {
        boxesAfterTwo = boxTexts();
        viewAfterTwo = static_cast<bool>(window->canvas);
        fake.dropFiles(h, {installText("Maps/Wega.sxmap")});
    });
    fake.idleActions.push_back([&] { fake.postQuitMessage(0); });
    runLoop();
    ASSERT_EQ(boxesAfterTwo.size(), 1u);
    EXPECT_EQ(boxesAfterTwo[0], "Astrava-Meldung|Bitte immer nur eine Datei in das Fenster ziehen!");
    EXPECT_FALSE(viewAfterTwo);
    ASSERT_TRUE(window->canvas);
    EXPECT_EQ(canvasOf(window)->mapName(), "Wega");
    // Still the one box from the double drop: opening the single file added none.
    EXPECT_EQ(fake.messageBoxes.size(), 1u);
}

TEST_F(Loading, ALoadRequestNamesAFileInMapsOrInTheInstallFolder)
{
    // Rigel lies in Maps and Deneb directly in the install folder, so the two requests cover both
    // places. The files have no extension because a request must give the exact name.
    makeMap("Maps/Rigel", "Rigel");
    makeMap("Deneb", "Deneb");
    // A posted message carries only the address of the name, so the characters must still exist
    // when the loop delivers it. Static arrays guarantee that.
    static const char rigel[] = "Rigel";
    static const char deneb[] = "Deneb";
    static const char sol[] = "Sol"; // no extension is added here
    std::vector<std::string> shown;
    fake.idleActions.push_back([&] { fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(rigel)); });
    fake.idleActions.push_back([&] {
        shown.push_back(canvasOf(window)->mapName());
        // Sol cannot be found, so if this request were treated as a load it would raise a box. The
        // single box expected at the end belongs to the later request with 0.
        fake.postMessage(window->window, WM_USER, 1, reinterpret_cast<intptr_t>(sol)); // other requests: nothing
        fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(deneb));
    });
    fake.idleActions.push_back([&] {
        shown.push_back(canvasOf(window)->mapName());
        fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(sol));
    });
    fake.idleActions.push_back([&] { fake.postQuitMessage(0); });
    runLoop();
    EXPECT_EQ(shown, (std::vector<std::string>{"Rigel", "Deneb"}));
    ASSERT_EQ(fake.messageBoxes.size(), 1u); // "Sol" alone names nothing
    EXPECT_EQ(std::string(fake.messageBoxes[0].text.c_str()).rfind("\xD6" "ffne ...\n\n", 0), 0u);
}
