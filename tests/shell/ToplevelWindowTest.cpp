// Top-level windows: commands, keys, closing and ending, the message loop and the view's size.

#include "config/Settings.h"
#include "platform/Keys.h"
#include "shell/MessageLoop.h"
#include "shell/ShellFixture.h"

#include <algorithm>
#include <string>

namespace {

// These tests open windows directly, without the start-up code, and drive them in two ways: by
// calling onKey or onCommand, which act at once, or by steps queued with then() and played by
// runLoop() when the order of messages matters.
class Toplevel : public ShellTest {
protected:
    void SetUp() override
    {
        // The base has to come first, since the install folder used by the next two calls belongs
        // to its set-up. useInstallFolder() then does what the start would have done, so that
        // "Sol.sxmap" is found below Maps.
        ShellTest::SetUp();
        useInstallFolder();
        makeMap("Maps/Sol.sxmap", "Sol");
    }

    ToplevelWindow* openWindow(const char* document = "")
    {
        ToplevelWindow* w = ToplevelWindow::open(services, false, false, document);
        // An expectation and not an assertion, because the ASSERT macros return without a value
        // and so fit only functions returning void.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The steps run in the order they were queued, each when no message is left, so what one step
    // posts has been handled before the next looks at the result. Steps mostly capture locals by
    // reference; these must live until runLoop() returns.
    void then(std::function<void()> step) { fake.idleActions.push_back(std::move(step)); }
};

} // namespace

TEST_F(Toplevel, ANewWindowIsShownWithTheNoticeAndTheMenuBar)
{
    ToplevelWindow* w = openWindow();
    EXPECT_TRUE(fake.isVisible(w->window));
    EXPECT_STREQ(fake.windowText(w->window).c_str(), "Astrava - (c) Velmar 2005");
    EXPECT_EQ(std::string(ToplevelWindow::titleNotice).size(), 25u);
    EXPECT_EQ(fake.windowMenu(w->window), w->menu.menuHandle);
    EXPECT_EQ(w->menu.tops.size(), 4u);
    EXPECT_EQ(w->restoreRect.width(), 800);
    EXPECT_FALSE(w->canvas);
    EXPECT_EQ(ToplevelWindow::activeWindow(), nullptr); // no view, nothing renders
}

TEST_F(Toplevel, WithoutTheMenuSettingThereIsNoBarButTheModelIsComplete)
{
    // Has to be set before the window is opened, as the bar is decided then.
    globalSettings().setBool(BoolSetting::windowMenu, false);
    ToplevelWindow* w = openWindow();
    EXPECT_EQ(fake.windowMenu(w->window), 0u);
    ASSERT_EQ(w->menu.tops.size(), 4u);
    EXPECT_STREQ(w->menu.tops[3].title.c_str(), "Spezial");
    EXPECT_EQ(w->menu.tops[3].items.size(), 10u);
}

TEST_F(Toplevel, ClosingOneOfTwoWindowsKeepsTheProgramAndTheOtherGetsTheFocus)
{
    ToplevelWindow* first = openWindow();
    ToplevelWindow* second = openWindow();
    // The handles are copied because closing a window also takes its ToplevelWindow out of the
    // list; the steps must not reach through a pointer to a window that has gone.
    const WindowHandle firstWindow = first->window;
    const WindowHandle secondWindow = second->window;
    size_t left = 0;
    WindowHandle activeThen = 0;
    then([&] { fake.postMessage(secondWindow, WM_COMMAND, 40003, 0); }); // "Fenster schließen"
    then([&] {
        left = windows().size();
        activeThen = fake.activeWindow();
        fake.postMessage(firstWindow, WM_CLOSE, 0, 0); // the close box of the last one
    });
    runLoop();
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(activeThen, firstWindow);
    EXPECT_TRUE(windows().empty());
    EXPECT_FALSE(fake.starved); // the last window's end posted the quit
}

TEST_F(Toplevel, AltF4InAnyWindowEndsTheProgram)
{
    ToplevelWindow* first = openWindow();
    openWindow();
    // With Alt held, Windows reports a key as WM_SYSKEYDOWN and not as WM_KEYDOWN. The message
    // goes to the window opened first, to show that the newest one has no special part in ending
    // the program.
    then([&] { fake.postMessage(first->window, WM_SYSKEYDOWN, VK_F4, 0); });
    runLoop();
    EXPECT_FALSE(fake.starved);
    EXPECT_EQ(windows().size(), 2u); // still there: they go at the end of the process
}

TEST_F(Toplevel, TheQuitCommandEndsTheProgramWithWindowsOpen)
{
    ToplevelWindow* w = openWindow();
    then([&] { fake.postMessage(w->window, WM_COMMAND, 40004, 0); });
    runLoop();
    EXPECT_FALSE(fake.starved);
    EXPECT_EQ(windows().size(), 1u);
}

TEST_F(Toplevel, NewWindowsByCommandAndByTheCharacterN)
{
    ToplevelWindow* w = openWindow();
    const WindowHandle h = w->window;
    then([&] { fake.postMessage(h, WM_COMMAND, 40001, 0); });
    // The virtual key code of the N key is the same number as the character 'N', so only the kind
    // of message tells them apart. The count below is 4: the first window, one by command 40001,
    // one by 'n' and one by 'N'.
    then([&] {
        fake.postMessage(h, WM_KEYDOWN, 'N', 0); // the key alone opens nothing
        fake.postMessage(h, WM_CHAR, 'n', 0);
    });
    then([&] { fake.postMessage(h, WM_CHAR, 'N', 0); });
    runLoop();
    ASSERT_EQ(windows().size(), 4u);
    for (ToplevelWindow* t : windows()) {
        EXPECT_TRUE(t->windowed);
        EXPECT_FALSE(t->screenSaver);
        EXPECT_TRUE(t->document.isEmpty());
    }
}

TEST_F(Toplevel, NOrLInAFullScreenViewDoNothing)
{
    ToplevelWindow* w = openWindow();
    // The second argument tells a character (true) from a key (false).
    w->onKey(VK_F11, false); // the empty map, full screen
    ASSERT_TRUE(w->canvas);
    ASSERT_FALSE(w->canvas->windowed());
    w->onKey('n', true);
    w->onKey('L', true);
    // The number of windows alone would not be enough: a command that was merely posted opens its
    // window only once a loop runs. That is why the queue is searched for WM_COMMAND too.
    EXPECT_EQ(windows().size(), 1u);
    EXPECT_TRUE(fake.queuedMessages().empty() ||
                std::none_of(fake.queuedMessages().begin(), fake.queuedMessages().end(),
                             [](const Message& m) { return m.message == WM_COMMAND; }));
}

TEST_F(Toplevel, TheLetterLOpensTheFileDialogInTheMapsFolder)
{
    ToplevelWindow* w = openWindow();
    // The initial file of the dialog is a relative path, so it leads to the maps only if the
    // program goes back to the install folder first.
    std::filesystem::current_path(root / "Elsewhere");
    then([&] { fake.postMessage(w->window, WM_CHAR, 'l', 0); });
    runLoop();
    ASSERT_EQ(fake.fileDialogs.size(), 1u);
    const OpenFileRequest& r = fake.fileDialogs[0];
    EXPECT_EQ(r.owner, 0u);
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_STREQ(r.filters[0].description.c_str(), "SX-Karten (*.sxmap)");
    EXPECT_STREQ(r.filters[0].pattern.c_str(), "*.sxmap");
    EXPECT_STREQ(r.filters[1].description.c_str(), "Alle Dateien (*.*)");
    EXPECT_STREQ(r.filters[1].pattern.c_str(), "*.*");
    EXPECT_STREQ(r.initialFile.c_str(), "Maps/*.sxmap");
    EXPECT_STREQ(r.defaultExtension.c_str(), "*.sxmap");
    EXPECT_EQ(r.bufferSize, 256);
    EXPECT_EQ(std::filesystem::current_path().string(), installPath()); // back in the install folder
    EXPECT_TRUE(fake.messageBoxes.empty()); // cancelled: nothing said
}

TEST_F(Toplevel, AFileChosenInTheDialogIsShownAndADialogErrorIsReported)
{
    ToplevelWindow* w = openWindow();
    // The results are used up in this order, one for each dialog: the first command fails, the
    // second gets the map.
    fake.fileDialogResults.push_back(OpenFileResult{OpenFileResult::Failed, ""});
    fake.fileDialogResults.push_back(OpenFileResult{OpenFileResult::Chosen, installText("Maps/Sol.sxmap")});
    w->onCommand(40002);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    // The literal is split after \xF6 because the following f is a hexadecimal digit and would
    // otherwise be taken into the escape.
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Datei konnte nicht ge\xF6" "ffnet werden");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
    EXPECT_FALSE(w->canvas);
    w->onCommand(40002);
    ASSERT_TRUE(w->canvas);
    EXPECT_EQ(canvasOf(w)->mapName(), "Sol");
    // Opening the map may have read the modifier keys already, so the test compares with the count
    // before the cancelled dialog and not with a fixed number.
    const int reads = canvasOf(w)->modifierReads;
    fake.fileDialogResults.push_back(OpenFileResult{OpenFileResult::Cancelled, ""});
    w->onCommand(40002);
    EXPECT_EQ(canvasOf(w)->modifierReads, reads + 1); // the view looks at the modifier keys again
    EXPECT_EQ(fake.messageBoxes.size(), 1u);
}

TEST_F(Toplevel, F11WithoutADocumentShowsTheEmptyMapFullScreen)
{
    ToplevelWindow* w = openWindow();
    then([&] { fake.postMessage(w->window, WM_KEYDOWN, VK_F11, 0); });
    then([&] { fake.postQuitMessage(0); });
    runLoop();
    ASSERT_TRUE(w->canvas);
    EXPECT_FALSE(w->canvas->windowed());
    EXPECT_TRUE(fake.isFullScreen(w->window));
    EXPECT_EQ(canvasOf(w)->mapName(), "keine Karte geladen");
    EXPECT_EQ(ToplevelWindow::activeWindow(), w);

    // The character 'z' shares F11's number and 0x5B is '['; neither does anything as a character.
    ToplevelWindow* other = openWindow();
    other->onKey(VK_F11, true);
    other->onKey(VK_LWIN, true);
    EXPECT_FALSE(other->canvas);
}

TEST_F(Toplevel, TheWindowsKeyBringsAFullScreenViewBackToAWindow)
{
    ToplevelWindow* w = openWindow();
    // This command has two ways: without a view the window handles it itself, as here; with one it
    // is passed on to the view.
    w->onCommand(40037); // no view: the empty map in full screen
    ASSERT_TRUE(w->canvas);
    ASSERT_FALSE(w->canvas->windowed());
    w->onKey(VK_LWIN, false); // as the view passes it on
    EXPECT_TRUE(w->canvas->windowed());
    w->onKey(VK_LWIN, false); // windowed already: nothing
    EXPECT_TRUE(w->canvas->windowed());
    // One toggle into full screen by the command and one back by the first key; a third would mean
    // that the second key press had acted on a windowed view.
    EXPECT_EQ(canvasOf(w)->toggles, 2);
    EXPECT_FALSE(fake.isFullScreen(w->window));
}

TEST_F(Toplevel, InformationAndManual)
{
    ToplevelWindow* w = openWindow();
    // Without a view the window answers with its own box. Once a document is open the same letter
    // goes to showMapInfo() of the view, and the number of boxes stays at 1.
    w->onKey('i', true);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].title.c_str(), "Astrava-Info");
    w->onKey('M', true);
    w->onCommand(40006);
    EXPECT_EQ(manualsOpened, 2);
    w->openDocument("Sol.sxmap");
    w->onKey('I', true);
    EXPECT_EQ(canvasOf(w)->mapInfos, 1);
    EXPECT_EQ(fake.messageBoxes.size(), 1u);
}

TEST_F(Toplevel, KeysAndOtherCommandsGoToTheView)
{
    ToplevelWindow* w = openWindow("Sol.sxmap");
    TestCanvas* view = canvasOf(w);
    ASSERT_NE(view, nullptr);
    const WindowHandle h = w->window;
    then([&] {
        fake.postMessage(h, WM_KEYDOWN, 'R', 0);
        fake.postMessage(h, WM_CHAR, 'r', 0);
        fake.postMessage(h, WM_KEYUP, 'R', 0);
        fake.postMessage(h, WM_SYSKEYDOWN, VK_MENU, 0);
        // Of the keys arriving as system keys here, Alt is passed on and Control is not, so
        // VK_CONTROL is absent from the expected list.
        fake.postMessage(h, WM_SYSKEYDOWN, VK_CONTROL, 0);
        fake.postMessage(h, WM_SYSKEYUP, VK_MENU, 0);
        fake.postMessage(h, WM_COMMAND, 40011, 0);
        fake.postMessage(h, WM_COMMAND, 40037, 0);
        // In WM_COMMAND the last parameter is the handle of the sending control and is 0 for a
        // menu, so this one must not reach the view.
        fake.postMessage(h, WM_COMMAND, 40050, 1234); // from a control, not a menu
        fake.postMessage(h, WM_MOUSEMOVE, 0, makeLParam(10, 20));
        fake.postMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(11, 21));
        fake.postQuitMessage(0);
    });
    runLoop();
    EXPECT_EQ(view->keysDown, (std::vector<std::pair<int, bool>>{{'R', false}, {'r', true}, {VK_MENU, false}}));
    EXPECT_EQ(view->keysUp, (std::vector<int>{'R', VK_MENU}));
    EXPECT_EQ(view->commands, (std::vector<uint32_t>{40011, 40037}));
    EXPECT_EQ(view->mousePositions, (std::vector<intptr_t>{makeLParam(10, 20), makeLParam(11, 21)}));
}

TEST_F(Toplevel, TheLoopRendersOnlyWhileAWindowWithAViewIsActive)
{
    ToplevelWindow* plain = openWindow();
    // The counts start at -1, a value they can never take, so a step that did not run fails its
    // comparison.
    int waitsBeforeView = -1;
    int rendersBefore = -1;
    int rendersWhileActive = -1;
    int waitsLater = -1;
    int rendersLater = -1;
    then([&] {
        waitsBeforeView = fake.waits;
        plain->openDocument("Sol.sxmap");
        // A blocking wait returns only with a message. The mouse move lets the loop come round and
        // notice that a view is now active.
        fake.postMessage(plain->window, WM_MOUSEMOVE, 0, 0);
    });
    then([&] { rendersBefore = canvasOf(plain)->renders; });
    then([&] {
        rendersWhileActive = canvasOf(plain)->renders;
        fake.deactivateAll(); // another program comes to the front
    });
    then([&] {
        waitsLater = fake.waits;
        rendersLater = canvasOf(plain)->renders;
    });
    runLoop();
    EXPECT_EQ(waitsBeforeView, 1); // no view: the loop waited
    EXPECT_EQ(rendersBefore, 0);   // active now: the loop looks for messages, then renders
    EXPECT_EQ(rendersWhileActive, 1);
    EXPECT_EQ(waitsLater, 2);      // inactive again: back to waiting, nothing more rendered
    EXPECT_EQ(rendersLater, 1);
}

TEST_F(Toplevel, OnlyTheActiveViewRenders)
{
    ToplevelWindow* a = openWindow("Sol.sxmap");
    ToplevelWindow* b = openWindow("Sol.sxmap");
    ASSERT_EQ(ToplevelWindow::activeWindow(), b);
    // With an active view the loop keeps looking for messages instead of waiting, and no step is
    // queued to end it. The limit stops it after 50 idle looks, which the fake reports as starved.
    fake.maxIdleLooks = 50;
    runLoop();
    EXPECT_TRUE(fake.starved);
    EXPECT_EQ(canvasOf(a)->renders, 0);
    EXPECT_GT(canvasOf(b)->renders, 0);
    EXPECT_FALSE(a->active);
    EXPECT_TRUE(b->active);
}

TEST_F(Toplevel, TheViewFollowsTheClientSizeOncePerSizeMove)
{
    ToplevelWindow* w = openWindow("Sol.sxmap");
    TestCanvas* view = canvasOf(w);
    const WindowHandle h = w->window;
    then([&] {
        // Drops what opening the window had sent to the child, so that the positions in the list
        // can be relied on below.
        view->childMessages.clear();
        fake.postMessage(h, WM_ENTERSIZEMOVE, 0, 0);
        fake.postMessage(h, WM_SIZE, SIZE_RESTORED, makeLParam(700, 500));
        fake.postMessage(h, WM_SIZE, SIZE_RESTORED, makeLParam(640, 480));
    });
    std::vector<uint32_t> duringMove;
    then([&] {
        // A copy is needed, as the view goes on adding to its list after this step.
        duringMove = view->childMessages;
        fake.postMessage(h, WM_EXITSIZEMOVE, 0, 0);
        fake.postMessage(h, WM_SIZE, SIZE_MAXIMIZED, makeLParam(1920, 1080));
        fake.postQuitMessage(0);
    });
    runLoop();
    // While the size moves only the child window moves along (which reports its own size).
    EXPECT_EQ(duringMove, (std::vector<uint32_t>{WM_ENTERSIZEMOVE, WM_SIZE, WM_SIZE}));
    EXPECT_EQ(w->clientWidth, 1920u);
    EXPECT_EQ(w->clientHeight, 1080u);
    EXPECT_EQ(fake.clientSize(view->window()).width, 1920);
    // The list was not cleared between the steps, so its first three entries are the ones already
    // compared with duringMove.
    const std::vector<uint32_t> after(view->childMessages.begin() + 3, view->childMessages.end());
    // Exit size-move forwarded; the maximised size is sent on at once with the bracket's end,
    // and the child window's own report of its new size follows.
    EXPECT_EQ(after, (std::vector<uint32_t>{WM_EXITSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE, WM_SIZE}));
    EXPECT_TRUE(w->maximizedSeen);
    EXPECT_FALSE(w->inSizeMove);
}

TEST_F(Toplevel, AWindowThatCannotBeMadeIsReported)
{
    openWindow();
    fake.failWindowCreation = true;
    // Goes through the command and not through open(), so that the report is checked as a user
    // would meet it.
    windows().front()->onCommand(40001);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Astrava Toplevel Window Class: CreateWindow failed");
    EXPECT_EQ(windows().size(), 1u);
}

TEST_F(Toplevel, AWindowClassThatCannotBeRegisteredIsFatal)
{
    // A death test compares its pattern with the error output, so the text of the box has to be
    // written there as well.
    fake.echoMessageBoxes = true;
    // A class name can be registered only once; taking it here makes the registration by the
    // program fail.
    ASSERT_TRUE(fake.registerWindowClass("Astrava Toplevel Window Class", [](WindowHandle, uint32_t, uintptr_t, intptr_t) {
        return intptr_t{0};
    }));
    // The call runs in a child process, so its exit does not end the other tests. The bar in the
    // pattern is escaped because it would otherwise separate two alternatives.
    EXPECT_EXIT(ToplevelWindow::open(services, false, false, EmptyText), ::testing::ExitedWithCode(0),
                "Astrava: Fataler Fehler \\| could not register window class");
}

TEST_F(Toplevel, TheRegistryCommand)
{
    ToplevelWindow* w = openWindow();
    w->onCommand(40056);
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_STREQ(fake.messageBoxes[0].text.c_str(), "Keine Registry-Eintr\xE4ge gefunden");
    EXPECT_EQ(fake.messageBoxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(fake.messageBoxes[0].owner, 0u);

    fake.registryWrite("path", installText());
    fake.registryWrite("screenSaverMap", "Sol.sxmap");
    // Two values are recorded and the deletion is made to fail, so the key must survive the
    // command; the third call then has to remove the key together with both values.
    fake.failRegistryDelete = true;
    w->onCommand(40056);
    ASSERT_EQ(fake.messageBoxes.size(), 2u);
    EXPECT_STREQ(fake.messageBoxes[1].text.c_str(),
                 "Registry-Eintrag konnte *NICHT* gel\xF6scht werden:\n\nHKEY_CURRENT_USER\\Software\\Velmar\\Astrava");
    EXPECT_EQ(fake.messageBoxes[1].type, MB_ICONWARNING);
    EXPECT_TRUE(fake.registryKeyExists());

    fake.failRegistryDelete = false;
    w->onCommand(40056);
    EXPECT_EQ(fake.messageBoxes.size(), 2u); // success says nothing
    EXPECT_FALSE(fake.registryKeyExists());
    EXPECT_TRUE(fake.registryValues.empty());
}
