// Documents reaching a window: the root dispatch, every failure and its box, drops and requests.

#include "shell/ShellFixture.h"

#include <string>

namespace {

class Loading : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        useInstallFolder();
        addMap("Maps/Sol.sxmap");
        addMap("Maps/Wega.sxmap");
        window = ToplevelWindow::open(false, false, EmptyText);
        ASSERT_NE(window, nullptr);
    }

    TestDocument& addMap(const std::string& relative)
    {
        makeFile(relative);
        return services_.documents[installPath(relative)];
    }

    std::string opening(const std::string& relative) const
    {
        return "\xD6" "ffne " + installPath(relative) + "...\n\n";
    }

    // Shows Sol, so that there is a view whose map must survive what follows.
    TestCanvas* showSol()
    {
        window->openDocument("Sol.sxmap");
        EXPECT_TRUE(window->canvas);
        fake.messageBoxes.clear();
        return canvasOf(window);
    }

    static const Text& mapName(TestCanvas* view) { return static_cast<TestMap&>(*view->map).name; }

    ToplevelWindow* window = nullptr;
};

} // namespace

TEST_F(Loading, AValidMapGetsAViewThatWelcomesRendersAndNamesItselfInTheTitle)
{
    window->openDocument("Sol.sxmap");
    ASSERT_TRUE(window->canvas);
    TestCanvas* view = canvasOf(window);
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_EQ(view->welcomes, 1);
    EXPECT_EQ(view->captions, 1);
    EXPECT_TRUE(view->windowed());
    EXPECT_EQ(ToplevelWindow::activeWindow(), window);
    EXPECT_EQ(std::string(fake.windowText(window->window).c_str()),
              "Astrava - (c) Velmar 2005:  " + installPath("Maps/Sol.sxmap"));
    EXPECT_EQ(view->screenSaverStarts.size(), 0u);
    EXPECT_FALSE(fake.isCursorHidden(window->window));
}

TEST_F(Loading, ASecondMapReinitialisesTheView)
{
    TestCanvas* view = showSol();
    window->openDocument("Wega.sxmap");
    EXPECT_EQ(canvasOf(window), view);
    ASSERT_EQ(services_.reinitialisedWith.size(), 1u);
    EXPECT_EQ(mapName(view), Text(installPath("Maps/Wega.sxmap").c_str()));
    EXPECT_EQ(view->welcomes, 1); // the welcome belongs to a new view
    EXPECT_EQ(view->captions, 2);
}

TEST_F(Loading, AFileThatCannotBeReadIsReportedAndTheViewStays)
{
    TestCanvas* view = showSol();
    makeFile("Maps/Kaputt.sxmap"); // exists, but the reader cannot read it
    window->openDocument("Kaputt.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    const RecordedMessageBox& box = fake.messageBoxes[0];
    EXPECT_EQ(std::string(box.text.c_str()), opening("Maps/Kaputt.sxmap") + "cannot open\n");
    EXPECT_STREQ(box.title.c_str(), "Astrava: Ladefehler");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.owner, window->window);
    EXPECT_EQ(canvasOf(window), view);
    EXPECT_EQ(mapName(view), Text(installPath("Maps/Sol.sxmap").c_str()));
    EXPECT_EQ(view->captions, 2); // the caption of the map still shown comes back
}

TEST_F(Loading, AMissingFileIsOpenedAsTheEmptyName)
{
    window->openDocument("Fehlt.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "\xD6" "ffne ...\n\ncannot open\n");
    ASSERT_EQ(services_.pathsRead.size(), 1u);
    EXPECT_EQ(services_.pathsRead[0], "");
    EXPECT_EQ(fake.messageBoxes[0].owner, 0u); // no active window yet
}

TEST_F(Loading, ADocumentWithoutRootElementIsAnXmlError)
{
    addMap("Maps/Text.sxmap") = TestDocument{"", "Zeile 1: Warnung\n", true, ""};
    window->openDocument("Text.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_EQ(std::string(fake.messageBoxes[0].text.c_str()), opening("Maps/Text.sxmap") + "Zeile 1: Warnung\nXML-Fehler!");
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava: Ladefehler");
}

TEST_F(Loading, AnInvalidMapIsReportedInPagesAndTheViewKeepsItsMap)
{
    TestCanvas* view = showSol();
    addMap("Maps/Falsch.sxmap") = TestDocument{"sxmap", "", false, "<sxmap> (Zeile 3): Fehler\n"};
    window->openDocument("Falsch.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    const RecordedMessageBox& box = fake.messageBoxes[0];
    EXPECT_EQ(std::string(box.text.c_str()),
              opening("Maps/Falsch.sxmap") + "<sxmap> (Zeile 3): Fehler\n\nKarte wurde *nicht* geladen.");
    EXPECT_STREQ(box.title.c_str(), "Astrava-Meldung");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(mapName(view), Text(installPath("Maps/Sol.sxmap").c_str()));
    EXPECT_TRUE(services_.reinitialisedWith.empty());
}

TEST_F(Loading, FilesOfOtherKindsAreRefusedByTheirRoot)
{
    TestCanvas* view = showSol();
    struct Case {
        const char* root;
        const char* ending;
    } cases[] = {
        {"library", "library-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"system", "system-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"config", "config-Dateien k\xF6nnen nicht angezeigt werden\n"},
        {"Library", "unbekanntes Root-Tag <Library>\n"}, // names compare exactly
        {"karte", "unbekanntes Root-Tag <karte>\n"},
    };
    for (const Case& c : cases) {
        fake.messageBoxes.clear();
        const std::string file = std::string("Maps/") + c.root + ".sxmap";
        addMap(file) = TestDocument{c.root, "", true, ""};
        window->openDocument((std::string(c.root) + ".sxmap").c_str());
        ASSERT_EQ(fake.messageBoxes.size(), 1u) << c.root;
        EXPECT_EQ(std::string(fake.messageBoxes[0].text.c_str()), opening(file) + c.ending);
        EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Meldung");
        EXPECT_EQ(mapName(view), Text(installPath("Maps/Sol.sxmap").c_str()));
    }
}

TEST_F(Loading, AViewThatCannotTakeTheNewMapIsClosed)
{
    showSol();
    services_.reinitialiseOk = false;
    window->openDocument("Wega.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Interner Fehler, Karte kann nicht geladen werden");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
    EXPECT_FALSE(window->canvas);
    EXPECT_EQ(TestCanvas::destroyed, 1);
}

TEST_F(Loading, AViewWithoutDeviceIsDiscarded)
{
    TestCanvas::failDeviceCreation = true;
    window->openDocument("Sol.sxmap");
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Nicht behebbarer DirectX-Fehler");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONERROR);
    EXPECT_FALSE(window->canvas);
    EXPECT_EQ(ToplevelWindow::activeWindow(), nullptr);
}

TEST_F(Loading, WithoutAViewerTheValidMapIsKeptQuietly)
{
    services_.viewerAvailable = false;
    window->openDocument("Sol.sxmap");
    EXPECT_TRUE(fake.messageBoxes.empty());
    EXPECT_FALSE(window->canvas);
    ASSERT_TRUE(window->keptMap);
    EXPECT_TRUE(window->keptMap->valid());
}

TEST_F(Loading, AFailedLoadInFullScreenFirstReturnsToAWindow)
{
    window->fullScreenWithoutDocument();
    ASSERT_TRUE(window->canvas);
    ASSERT_FALSE(window->canvas->windowed());
    std::vector<bool> windowedAtBox;
    fake.onMessageBox = [&](const RecordedMessageBox&) { windowedAtBox.push_back(window->canvas->windowed()); };
    window->openDocument("Fehlt.sxmap");
    addMap("Maps/Falsch.sxmap") = TestDocument{"sxmap", "", false, ""};
    window->canvas->toggleFullScreen();
    window->openDocument("Falsch.sxmap");
    EXPECT_EQ(windowedAtBox, (std::vector<bool>{true, true}));
}

TEST_F(Loading, InScreenSaverModeEveryLoadWithAViewRestartsTheTour)
{
    ToplevelWindow* saver = ToplevelWindow::open(true, true, "Sol.sxmap");
    ASSERT_TRUE(saver->canvas);
    TestCanvas* view = canvasOf(saver);
    EXPECT_EQ(view->screenSaverStarts, std::vector<int>{1});
    EXPECT_TRUE(fake.isCursorHidden(saver->window));
    EXPECT_TRUE(saver->cursorHidden);
    saver->openDocument("Fehlt.sxmap"); // fails, the view stays
    EXPECT_EQ(view->screenSaverStarts, (std::vector<int>{1, 1}));
}

TEST_F(Loading, OneDroppedFileIsOpenedSeveralAreRefused)
{
    const WindowHandle h = window->window;
    fake.idleActions.push_back([&] { fake.dropFiles(h, {installText("Maps/Sol.sxmap"), installText("Maps/Wega.sxmap")}); });
    std::vector<std::string> boxesAfterTwo;
    fake.idleActions.push_back([&] {
        boxesAfterTwo = boxTexts();
        fake.dropFiles(h, {installText("Maps/Wega.sxmap")});
    });
    fake.idleActions.push_back([&] { fake.postQuitMessage(0); });
    runLoop();
    ASSERT_EQ(boxesAfterTwo.size(), 1u);
    EXPECT_EQ(boxesAfterTwo[0], "Astrava-Meldung|Bitte immer nur eine Datei in das Fenster ziehen!");
    EXPECT_EQ(services_.pathsRead, std::vector<std::string>{installPath("Maps/Wega.sxmap")});
    ASSERT_TRUE(window->canvas);
    EXPECT_EQ(fake.messageBoxes.size(), 1u);
}

TEST_F(Loading, ALoadRequestNamesAFileInMapsOrInTheInstallFolder)
{
    makeFile("Maps/Rigel");
    services_.documents[installPath("Maps/Rigel")] = TestDocument{};
    makeFile("Deneb");
    services_.documents[installPath("Deneb")] = TestDocument{};
    static const char rigel[] = "Rigel";
    static const char deneb[] = "Deneb";
    static const char sol[] = "Sol"; // no extension is added here
    fake.idleActions.push_back([&] {
        fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(rigel));
        fake.postMessage(window->window, WM_USER, 1, reinterpret_cast<intptr_t>(deneb)); // other requests: nothing
        fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(deneb));
        fake.postMessage(window->window, WM_USER, 0, reinterpret_cast<intptr_t>(sol));
        fake.postQuitMessage(0);
    });
    runLoop();
    EXPECT_EQ(services_.pathsRead, (std::vector<std::string>{installPath("Maps/Rigel"), installPath("Deneb"), ""}));
}

TEST_F(Loading, TheBuiltInMapIsAFixedText)
{
    const std::string text = ToplevelWindow::builtinMapText();
    EXPECT_EQ(text.size(), 206u);
    EXPECT_NE(text.find("name=\"keine Karte geladen\"\n"), std::string::npos);
    EXPECT_NE(text.find("name=\"\xA0\"\n"), std::string::npos);
    EXPECT_NE(text.find("rasterWidth=\"3.125\"\n"), std::string::npos);
    EXPECT_NE(text.find("view=\"100, 1.5, 0.3\">"), std::string::npos);
    EXPECT_NE(text.find("comment=\"Zentrum des Koordinatensystems\"/>"), std::string::npos);
}
