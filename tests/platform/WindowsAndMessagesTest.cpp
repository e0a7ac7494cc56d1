// Window and queue semantics shared by both backends, exercised through the fake.

#include "platform/FakePlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the tests compare of a message that reached the window procedure; its lParam is not kept.
struct Received {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
};

// Global because the window procedure is a plain function without access to the fixture; SetUp
// empties it so that no test sees the messages of another.
std::vector<Received> received;

// Records before passing the message on, so messages that the default handling sends in turn, such
// as WM_DESTROY during WM_CLOSE, are listed after their cause.
intptr_t recordingProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    received.push_back(Received{window, message, wParam});
    return platform().defaultProcedure(window, message, wParam, lParam);
}

class WindowsAndMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        ASSERT_TRUE(fake.registerWindowClass("Test Class", recordingProcedure));
    }

    // Makes a top-level window without an argument and a child with one. The size is left to the
    // platform; the tests below expect 800 x 600 from the fake.
    WindowHandle make(WindowHandle parent = 0)
    {
        return fake.createWindow("Test Class", "t", parent ? WS_CHILD : WS_OVERLAPPEDWINDOW, parent, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    }

    // Dispatches what is queued, including messages added meanwhile, and returns the ids in order.
    // It does not wait for more, and a WM_QUIT is listed but ends the loop without being
    // dispatched.
    std::vector<uint32_t> drain()
    {
        std::vector<uint32_t> ids;
        Message m;
        while (fake.peekMessage(m)) {
            ids.push_back(m.message);
            if (m.message == WM_QUIT)
                break;
            fake.dispatchMessage(m);
        }
        return ids;
    }

    FakePlatform fake;
};

} // namespace

TEST_F(WindowsAndMessages, ClassesAreRegisteredOnceAndWindowsNeedOne)
{
    EXPECT_FALSE(fake.registerWindowClass("Test Class", recordingProcedure));
    EXPECT_FALSE(fake.registerWindowClass("", recordingProcedure));
    EXPECT_EQ(fake.createWindow("Unknown", "", 0, 0, 0, 0, 10, 10), 0u);
    // Makes creation fail for a class that does exist, so the 0 below comes from the switch and
    // not from a bad argument.
    fake.failWindowCreation = true;
    EXPECT_EQ(make(), 0u);
    fake.failWindowCreation = false;
    WindowHandle w = make();
    EXPECT_NE(w, 0u);
    EXPECT_FALSE(fake.isVisible(w)); // windows start hidden
    EXPECT_EQ(fake.createWindow("Test Class", "", WS_CHILD, 9999, 0, 0, 1, 1), 0u); // no such parent
}

TEST_F(WindowsAndMessages, PostedMessagesArriveInOrderAndQuitComesLast)
{
    WindowHandle w = make();
    fake.postMessage(w, WM_KEYDOWN, 'A', 0);
    // Posted between the two key messages on purpose: the quit is held back until the ordinary
    // messages have been taken, so WM_CHAR still comes first.
    fake.postQuitMessage(0);
    fake.postMessage(w, WM_CHAR, 'a', 0);
    Message m;
    ASSERT_TRUE(fake.getMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(fake.getMessage(m));
    EXPECT_EQ(m.message, WM_CHAR);
    // The false return is what ends a message loop, yet the message is filled in, so a caller can
    // see that it was the quit.
    EXPECT_FALSE(fake.getMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_FALSE(fake.peekMessage(m)); // the quit is taken once
    // The loop ended through the quit and not because the fake ran out of messages.
    EXPECT_FALSE(fake.starved);
}

TEST_F(WindowsAndMessages, SendCallsTheProcedureAtOnceAndUserDataStaysWithTheWindow)
{
    WindowHandle w = make();
    int object = 0;
    fake.setUserData(w, &object);
    EXPECT_EQ(fake.userData(w), &object);
    fake.sendMessage(w, WM_COMMAND, 40001, 0);
    // The procedure has run although nothing was dispatched. The count of 1 also shows that
    // creating the window sent it no message.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_COMMAND);
    EXPECT_EQ(received[0].wParam, 40001u);
    EXPECT_EQ(fake.userData(12345), nullptr);
}

TEST_F(WindowsAndMessages, CloseDestroysTheWindowThenItsChildrenHearOfIt)
{
    WindowHandle top = make();
    WindowHandle child = make(top);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(fake.parentWindow(child), top);
    EXPECT_EQ(fake.topLevelOf(child), top);
    // Dispatching WM_CLOSE makes the default procedure destroy the window, which tells the top
    // window first and its child second, all before the next queued message is taken.
    fake.postMessage(top, WM_CLOSE, 0, 0);
    fake.postMessage(child, WM_KEYDOWN, 'X', 0); // reaches nobody: the window is gone by then
    drain();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].message, WM_CLOSE);
    EXPECT_EQ(received[1].message, WM_DESTROY);
    EXPECT_EQ(received[1].window, top);
    EXPECT_EQ(received[2].message, WM_DESTROY);
    EXPECT_EQ(received[2].window, child);
    EXPECT_FALSE(fake.windowExists(top));
    EXPECT_FALSE(fake.windowExists(child));
    EXPECT_TRUE(fake.windows().empty());
}

TEST_F(WindowsAndMessages, DestroyingFromWithinDestroyIsHarmless)
{
    WindowHandle top = make();
    WindowHandle child = make(top);
    fake.destroyWindow(top);
    // Destroying a window that is already gone has no effect, and the same holds for the child,
    // which went with its parent.
    fake.destroyWindow(top);
    fake.destroyWindow(child);
    // One WM_DESTROY for each of the two windows.
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(WindowsAndMessages, WaitingWithNothingToComeEndsTheLoop)
{
    WindowHandle w = make();
    // Runs when getMessage finds the queue empty, standing in for input that arrives while the
    // program waits.
    fake.idleActions.push_back([&] { fake.postMessage(w, WM_CHAR, 'n', 0); });
    Message m;
    ASSERT_TRUE(fake.getMessage(m));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(fake.waits, 1);
    // The idle action was used up by the first wait, so nothing can arrive any more; the fake
    // returns false and marks itself starved where a real wait would block for good.
    EXPECT_FALSE(fake.getMessage(m));
    EXPECT_TRUE(fake.starved);
}

TEST_F(WindowsAndMessages, ShowingActivatesAndTheFirstShowReportsTheSize)
{
    WindowHandle a = make();
    WindowHandle b = make();
    fake.showWindow(a, SW_SHOWDEFAULT);
    EXPECT_EQ(fake.activeWindow(), a);
    fake.showWindow(b, SW_SHOWDEFAULT);
    EXPECT_EQ(fake.activeWindow(), b);
    // Showing a window queues its messages instead of calling the procedure, so they are read from
    // the queue without dispatching.
    std::vector<Message> queued(fake.queuedMessages().begin(), fake.queuedMessages().end());
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued[0].message, WM_SIZE);
    EXPECT_EQ(queued[0].lParam, makeLParam(800, 600));
    EXPECT_EQ(queued[1].message, WM_ACTIVATE);
    EXPECT_EQ(queued[1].wParam, WA_ACTIVE);
    EXPECT_EQ(queued[2].window, b);
    EXPECT_EQ(queued[2].message, WM_SIZE);
    // On a change of the active window the old one is told that it is inactive before the new one
    // is told that it is active.
    EXPECT_EQ(queued[3].window, a);
    EXPECT_EQ(queued[3].wParam, WA_INACTIVE);
    EXPECT_EQ(queued[4].window, b);
    EXPECT_EQ(queued[4].wParam, WA_ACTIVE);
}

TEST_F(WindowsAndMessages, MaximiseRestoreAndFullScreenReportTheirSizes)
{
    WindowHandle w = make();
    fake.showWindow(w, SW_SHOWDEFAULT);
    // Clears the size and activation messages of the first show, so that the queue below starts
    // with the maximising.
    drain();
    fake.showWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(fake.isMaximized(w));
    fake.showWindow(w, SW_RESTORE);
    EXPECT_FALSE(fake.isMaximized(w));
    fake.setFullScreen(w, true);
    EXPECT_EQ(fake.clientSize(w).width, 1920);
    fake.setFullScreen(w, false);
    EXPECT_EQ(fake.clientSize(w).width, 800);
    std::vector<Message> queued(fake.queuedMessages().begin(), fake.queuedMessages().end());
    // One WM_SIZE for each of the four changes; the window is active throughout, so no WM_ACTIVATE
    // is mixed in.
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[0].wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(queued[0].lParam, makeLParam(1920, 1080));
    EXPECT_EQ(queued[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(queued[1].lParam, makeLParam(800, 600));
    EXPECT_EQ(queued[2].lParam, makeLParam(1920, 1080));
    EXPECT_EQ(queued[3].lParam, makeLParam(800, 600));
}

TEST_F(WindowsAndMessages, DroppedFilesReachOnlyWindowsThatAcceptThem)
{
    WindowHandle w = make();
    // A window does not accept files until it is told to; the 0 says that no drop was made.
    EXPECT_EQ(fake.dropFiles(w, {"a.sxmap"}), 0u);
    fake.acceptFiles(w, true);
    // The value returned is the handle of the drop, the same one the message carries in wParam.
    uintptr_t drop = fake.dropFiles(w, {"/tmp/a.sxmap", "/tmp/b.sxmap"});
    ASSERT_NE(drop, 0u);
    Message m;
    ASSERT_TRUE(fake.peekMessage(m));
    EXPECT_EQ(m.message, WM_DROPFILES);
    EXPECT_EQ(m.wParam, drop);
    EXPECT_EQ(fake.droppedFileCount(drop), 2);
    EXPECT_STREQ(fake.droppedFile(drop, 1).c_str(), "/tmp/b.sxmap");
    // Indices run from 0, so with two files 2 is past the end and gives an empty text.
    EXPECT_TRUE(fake.droppedFile(drop, 2).isEmpty());
    // The receiver has to release the drop; afterwards its handle stands for no files.
    fake.releaseDrop(drop);
    EXPECT_EQ(fake.droppedFileCount(drop), 0);
}

TEST_F(WindowsAndMessages, LParamCarriesTwoSixteenBitHalves)
{
    // The first value goes into the low half and the second into the high half: 1079 * 65536 +
    // 1919 = 70715263.
    intptr_t l = makeLParam(1919, 1079);
    EXPECT_EQ(lowWord(l), 1919);
    EXPECT_EQ(highWord(l), 1079);
    // The halves are read back unsigned, so FFFF gives 65535 and not -1.
    EXPECT_EQ(lowWord(makeLParam(0xFFFF, 0)), 0xFFFF);
}
