/*
 * Checks how a MouseDevice turns the states it reads into press, release, click and motion values,
 * and how it gets a lost device back. The first half feeds it from a ScriptedMouse, whose queues
 * decide the result of each read and acquisition. The second half puts a MouseAccumulator behind
 * the same device, feeds it window events and polls to collect them. Press, release and click
 * compare one poll with the one before, so the number and order of the polls matter in both
 * halves.
 */
#include "input/MouseAccumulator.h"
#include "input/MouseDevice.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// A mouse whose reads and acquisitions the test scripts. An empty read queue reads a state
// with nothing pressed and no motion.
struct ScriptedMouse : MouseSource {
    struct Read {
        bool ok;
        MouseState state;
    };
    std::deque<Read> reads;
    std::deque<AcquireResult> acquires;
    // Answers every acquisition once the queue is empty, so a test can script a result that never
    // ends.
    AcquireResult defaultAcquire = AcquireResult::Ok;
    int readCalls = 0;
    int acquireCalls = 0;

    bool readState(MouseState& s) override
    {
        ++readCalls;
        if (reads.empty()) {
            s = MouseState{};
            return true;
        }
        Read r = reads.front();
        reads.pop_front();
        // A failed read leaves the caller's state untouched.
        if (r.ok)
            s = r.state;
        return r.ok;
    }
    AcquireResult acquire() override
    {
        ++acquireCalls;
        if (acquires.empty())
            return defaultAcquire;
        AcquireResult r = acquires.front();
        acquires.pop_front();
        return r;
    }
};

// Builds a state without motion; 0x80 marks a pressed button, at index 0 for left, 1 for right and
// 2 for middle.
MouseState buttons(bool left, bool right, bool middle)
{
    MouseState s;
    s.buttons[0] = left ? 0x80 : 0;
    s.buttons[1] = right ? 0x80 : 0;
    s.buttons[2] = middle ? 0x80 : 0;
    return s;
}

struct MouseFixture {
    MouseDevice mouse;
    // The mouse owns the scripted source; this pointer is good only while the mouse keeps it.
    ScriptedMouse* source;

    MouseFixture()
    {
        auto s = std::make_unique<ScriptedMouse>();
        source = s.get();
        EXPECT_TRUE(mouse.initMouse(std::move(s)));
    }
    // The state goes to the back of the queue, so it is the one this poll reads only if no earlier
    // reads are left over.
    void poll(const MouseState& s)
    {
        source->reads.push_back({true, s});
        mouse.pollMouse();
    }
};

struct ClickCase {
    int button; // 0 left, 1 right, 2 middle
    int offX, offY;
    bool click;
};

TEST(MouseDevice, ClickOnlyWithinThreePixelsOfThePress)
{
    // An offset of 2 in either direction still makes a click and an offset of 3 does not. The
    // cursor at the release is compared with the one at the press, so the test moves it between
    // the two polls.
    const ClickCase cases[] = {
        {0, 0, 0, true},  {0, 2, 2, true},   {0, -2, -2, true}, {0, 2, -2, true},
        {0, 3, 0, false}, {0, 0, 3, false},  {0, -3, 0, false}, {0, 0, -3, false},
        {0, 3, 3, false}, {1, 1, -2, true},  {1, 3, 0, false},  {1, 0, -3, false},
        {2, -2, 1, true}, {2, -3, 0, false}, {2, 0, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " off " << c.offX << "," << c.offY);
        MouseFixture f;
        f.mouse.cursorX = 200;
        f.mouse.cursorY = 100;
        f.poll(buttons(c.button == 0, c.button == 1, c.button == 2));
        EXPECT_EQ(f.mouse.pressX, 200);
        EXPECT_EQ(f.mouse.pressY, 100);
        f.mouse.cursorX = 200 + c.offX;
        f.mouse.cursorY = 100 + c.offY;
        f.poll(buttons(false, false, false));
        bool released[3] = {f.mouse.leftReleased, f.mouse.rightReleased, f.mouse.middleReleased};
        bool clicks[3] = {f.mouse.leftClick, f.mouse.rightClick, f.mouse.middleClick};
        // The other two buttons must stay silent: a release near the press position counts only
        // for the button that was down.
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(released[b], b == c.button) << "button " << b;
            EXPECT_EQ(clicks[b], b == c.button && c.click) << "button " << b;
        }
    }
}

TEST(MouseDevice, PressAndReleaseAreEdgesOfConsecutivePolls)
{
    MouseFixture f;
    f.poll(buttons(true, false, false));
    EXPECT_TRUE(f.mouse.leftPressed);
    EXPECT_TRUE(f.mouse.leftDown);
    f.poll(buttons(true, true, false));
    EXPECT_FALSE(f.mouse.leftPressed); // held: no second press
    EXPECT_TRUE(f.mouse.rightPressed);
    EXPECT_TRUE(f.mouse.rightDown);
    f.poll(buttons(false, true, true));
    EXPECT_TRUE(f.mouse.leftReleased);
    EXPECT_FALSE(f.mouse.rightPressed);
    EXPECT_FALSE(f.mouse.rightReleased);
    EXPECT_TRUE(f.mouse.middlePressed);
    // The left button was already up in the poll before, so its release is over, while right and
    // middle are released only now.
    f.poll(buttons(false, false, false));
    EXPECT_FALSE(f.mouse.leftReleased);
    EXPECT_TRUE(f.mouse.rightReleased);
    EXPECT_TRUE(f.mouse.middleReleased);
    EXPECT_FALSE(f.mouse.leftDown || f.mouse.rightDown || f.mouse.middleDown);
}

TEST(MouseDevice, AnyPressMovesThePressPosition)
{
    MouseFixture f;
    f.mouse.cursorX = 10;
    f.mouse.cursorY = 10;
    f.poll(buttons(true, false, false));
    // A right press far away while the left is held: the left release is measured from there.
    f.mouse.cursorX = 300;
    f.mouse.cursorY = 300;
    f.poll(buttons(true, true, false));
    // The right press replaced 10 with 300. The left release at 300 is therefore 0 pixels away and
    // counts as a click, although the cursor moved 290 pixels while left was held.
    EXPECT_EQ(f.mouse.pressX, 300);
    f.poll(buttons(false, true, false));
    EXPECT_TRUE(f.mouse.leftClick);
}

TEST(MouseDevice, MotionAndWheelOfThePoll)
{
    MouseFixture f;
    MouseState s;
    s.x = -7;
    s.y = 12;
    s.wheel = -240;
    f.poll(s);
    EXPECT_EQ(f.mouse.dx, -7);
    EXPECT_EQ(f.mouse.dy, 12);
    EXPECT_EQ(f.mouse.wheel, -240);
    // Values belong to a single poll, so a state without motion brings them back to 0 instead of
    // adding to them.
    f.poll(MouseState{});
    EXPECT_EQ(f.mouse.dx, 0);
    EXPECT_EQ(f.mouse.wheel, 0);
}

struct AcquireCase {
    const char* name;
    std::vector<AcquireResult> acquires;
    bool secondReadOk;
    bool gotState;   // the scripted state arrived
    int acquireCalls;
};

TEST(MouseDevice, ReadFailureAcquiresTheDevice)
{
    using A = AcquireResult;
    // Lost input is acquired again at once, so two losses and an Ok make 3 calls. Ok and the
    // general failure both lead to another read. When another program has priority or the device
    // is not acquired, the poll gives up after one call and the waiting state stays unread. In the
    // last row the second read fails as well, which costs a second acquisition before the third
    // read succeeds.
    const AcquireCase cases[] = {
        {"acquired", {A::Ok}, true, true, 1},
        {"lost twice then acquired", {A::InputLost, A::InputLost, A::Ok}, true, true, 3},
        {"other program has it", {A::OtherHasPriority}, true, false, 1},
        {"not acquired", {A::NotAcquired}, true, false, 1},
        {"other failure reads again", {A::Failed}, true, true, 1},
        {"read keeps failing after acquiring", {A::Ok, A::Ok}, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MouseFixture f;
        f.poll(buttons(true, false, false)); // left held before the focus went
        MouseState moved = buttons(true, false, false);
        moved.x = 5;
        moved.y = 6;
        moved.wheel = 120;
        // The queue is empty at this point, so this failure is what the next poll meets first.
        f.source->reads.push_back({false, {}});
        if (!c.secondReadOk)
            f.source->reads.push_back({false, {}});
        f.source->reads.push_back({true, moved});
        f.source->acquires.assign(c.acquires.begin(), c.acquires.end());
        f.mouse.pollMouse();
        // The count starts at the fixture's creation, so it also shows that neither initMouse nor
        // a successful read acquires anything.
        EXPECT_EQ(f.source->acquireCalls, c.acquireCalls);
        EXPECT_EQ(f.mouse.dx, c.gotState ? 5 : 0);
        EXPECT_EQ(f.mouse.dy, c.gotState ? 6 : 0);
        EXPECT_EQ(f.mouse.wheel, c.gotState ? 120 : 0);
        // Holds on both paths: the scripted state has left down, and a poll that gives up keeps
        // the button state from before.
        EXPECT_TRUE(f.mouse.leftDown);
        // The press of the previous poll is not reported again.
        EXPECT_FALSE(f.mouse.leftPressed);
    }
}

TEST(MouseDevice, FailedPollDoesNotRepeatTheLastClick)
{
    MouseFixture f;
    f.poll(buttons(true, false, false));
    f.poll(buttons(false, false, false));
    ASSERT_TRUE(f.mouse.leftClick);
    f.source->reads.push_back({false, {}});
    f.source->acquires.push_back(AcquireResult::OtherHasPriority);
    f.mouse.pollMouse();
    // The flags of the previous poll must be cleared even when no new state arrives, or one click
    // would be acted on twice.
    EXPECT_FALSE(f.mouse.leftClick);
    EXPECT_FALSE(f.mouse.leftReleased);
}

TEST(MouseDevice, ADeviceThatIsAlwaysLostDoesNotHangThePoll)
{
    MouseFixture f;
    // An empty queue reads successfully, so many failures are queued to keep the reads failing.
    for (int i = 0; i < 1000; ++i)
        f.source->reads.push_back({false, {}});
    f.source->defaultAcquire = AcquireResult::InputLost;
    f.mouse.pollMouse();
    EXPECT_EQ(f.mouse.dx, 0);
    f.source->defaultAcquire = AcquireResult::Ok;
    f.mouse.pollMouse(); // reading keeps failing although acquiring works
    EXPECT_EQ(f.mouse.dx, 0);
}

TEST(MouseDevice, WithoutDeviceNothingHappens)
{
    MouseDevice mouse;
    EXPECT_FALSE(mouse.initMouse(nullptr));
    mouse.dx = 3;
    mouse.pollMouse();
    // Without a device the poll returns before it clears the motion, so the 3 survives.
    EXPECT_EQ(mouse.dx, 3);
}

TEST(MouseDevice, SecondInitKeepsTheFirstDevice)
{
    MouseFixture f;
    auto other = std::make_unique<ScriptedMouse>();
    // The call reports success although the new source is not taken over; the device pointer below
    // still is the first one.
    EXPECT_TRUE(f.mouse.initMouse(std::move(other)));
    EXPECT_EQ(f.mouse.device.get(), f.source);
    f.mouse.releaseMouse();
    EXPECT_EQ(f.mouse.device, nullptr);
}

// ---- The window backend's accumulator ---------------------------------------------------

struct AccumulatedMouse {
    MouseDevice mouse;
    MouseAccumulator* events;

    AccumulatedMouse()
    {
        auto a = std::make_unique<MouseAccumulator>();
        events = a.get();
        mouse.initMouse(std::move(a));
        // Without this poll, the events of a test would arrive before the device is acquired and
        // would not count.
        mouse.pollMouse(); // the first poll acquires the device
    }
};

TEST(MouseAccumulator, MotionAndWheelAddUpBetweenPolls)
{
    AccumulatedMouse m;
    // The first position only sets the starting point. From there x goes 100, 104, 110 and y goes
    // 100, 97, 90, which adds up to 10 and -10; the wheel adds up to 120 + 120 - 120 = 120.
    m.events->cursorMoved(100, 100);
    m.events->cursorMoved(104, 97);
    m.events->cursorMoved(110, 90);
    m.events->wheelTurned(120);
    m.events->wheelTurned(120);
    m.events->wheelTurned(-120);
    m.mouse.pollMouse();
    EXPECT_EQ(m.mouse.dx, 10);
    EXPECT_EQ(m.mouse.dy, -10);
    EXPECT_EQ(m.mouse.wheel, 120);
    // Reading takes the sums away, so a poll without new events finds 0.
    m.mouse.pollMouse();
    EXPECT_EQ(m.mouse.dx, 0);
    EXPECT_EQ(m.mouse.dy, 0);
    EXPECT_EQ(m.mouse.wheel, 0);
}

TEST(MouseAccumulator, ReenteringTheWindowIsNoJump)
{
    AccumulatedMouse m;
    m.events->cursorMoved(5, 5);
    m.events->cursorMoved(8, 5);
    // Forgets the last position, so 600,400 is a new starting point. The total is 3 from before
    // and 1 from after, and not the 596 between the two ends.
    m.events->cursorLeft();
    m.events->cursorMoved(600, 400);
    m.events->cursorMoved(601, 402);
    m.mouse.pollMouse();
    EXPECT_EQ(m.mouse.dx, 4);
    EXPECT_EQ(m.mouse.dy, 2);
}

TEST(MouseAccumulator, ClickShorterThanAFrameIsNotLost)
{
    AccumulatedMouse m;
    m.events->buttonChanged(0, true);
    m.events->buttonChanged(0, false);
    // Both events came before this poll, but it reports only the press. The release is held back
    // for the next one, because a state with the button already up would show no change at all.
    m.mouse.pollMouse();
    EXPECT_TRUE(m.mouse.leftPressed);
    m.mouse.pollMouse();
    EXPECT_TRUE(m.mouse.leftReleased);
    EXPECT_TRUE(m.mouse.leftClick);
    m.mouse.pollMouse();
    EXPECT_FALSE(m.mouse.leftReleased);
    EXPECT_FALSE(m.mouse.leftDown);
}

TEST(MouseAccumulator, ButtonIndicesFollowTheStateLayout)
{
    AccumulatedMouse m;
    m.events->buttonChanged(1, true); // right
    m.mouse.pollMouse();
    EXPECT_TRUE(m.mouse.rightPressed);
    EXPECT_FALSE(m.mouse.leftDown || m.mouse.middleDown);
    m.events->buttonChanged(2, true); // middle
    m.events->buttonChanged(9, true); // no such button: ignored
    m.mouse.pollMouse();
    EXPECT_TRUE(m.mouse.middlePressed);
}

TEST(MouseAccumulator, FocusLossDropsMotionUntilAcquiredAgain)
{
    AccumulatedMouse m;
    m.events->buttonChanged(0, true);
    m.events->cursorMoved(0, 0);
    m.events->cursorMoved(50, 0);
    // Drops the 50 collected so far and the press that no poll has seen yet.
    m.events->setForeground(false);
    m.events->cursorMoved(80, 0); // not ours any more
    m.events->wheelTurned(120);
    m.mouse.pollMouse();
    EXPECT_EQ(m.mouse.dx, 0);
    EXPECT_EQ(m.mouse.wheel, 0);
    EXPECT_FALSE(m.mouse.leftPressed);
    m.events->setForeground(true);
    // Coming back to the foreground is not enough; counting starts again only when a poll has
    // acquired the device.
    m.mouse.pollMouse(); // acquires again; only motion from now on counts
    EXPECT_EQ(m.mouse.dx, 0);
    m.events->cursorMoved(83, 1);
    m.mouse.pollMouse();
    // 83 - 80 = 3: the position was still followed without the focus, though its motion was not
    // counted. Measuring from the last counted position, 50, would give a jump of 33.
    EXPECT_EQ(m.mouse.dx, 3);
    EXPECT_EQ(m.mouse.dy, 1);
    // The button went up with the focus.
    EXPECT_FALSE(m.mouse.leftDown);
}

} // namespace
