// A canvas with its real input on the fake desktop: the frame clock ticked by the frame
// protocol, the mouse fed by the desktop's mouse events of the owner window, the joystick
// opened through the input interface.

#include "support/ServicesFixture.h"

#include "platform/MouseSink.h"

#include <string>
#include <vector>

namespace {

using CanvasInputWiring = ServicesTest;

// Renders one frame after `ms` milliseconds.
void frameAfter(PlainMapCanvas& canvas, StepCounter& counter, int ms)
{
    // The counter counts microseconds here, so 10 ms advance it by 10000. The widening comes
    // before the multiplication, which therefore cannot overflow an int.
    counter.now += int64_t(ms) * 1000;
    canvas.render();
}

// The setting is written before the canvas is made, and each pass has its own window and canvas,
// so no frame times carry over from one pass to the next.
TEST_F(CanvasInputWiring, TheFrameTimeFollowsTheGlobalVsyncSetting)
{
    for (bool vsync : {true, false}) {
        SCOPED_TRACE(vsync ? "vsync" : "no vsync");
        globalSettings().setBool(BoolSetting::gfxVsync, vsync);
        ToplevelWindow& owner = openWindow();
        PlainMapCanvas& canvas = showCanvas(owner);
        // The last frame is the odd one out. With vsync its 32 ms are taken as they are; without,
        // the weights 5, 3, 2 and 1, newest first, give 220 / 11 = 20 ms.
        for (int ms : {10, 10, 10, 32})
            frameAfter(canvas, *counter, ms);
        EXPECT_EQ(canvas.frames, 4);
        // With vsync the last frame; without, (5 * 32 + 3 * 10 + 2 * 10 + 10) / 11.
        EXPECT_NEAR(canvas.frameSeconds, vsync ? 0.032f : 0.020f, 1e-6f);
        ToplevelWindow::destroy(&owner);
        pump();
    }
}

// Writes its runs and its cancelling into a log shared with the canvas. The log is held by
// reference and belongs to LoggingCanvas, whose members go before its base part, so the tasks have
// to be finished with it by then; the test cancels them first.
class LoggingTask final : public TimedTask {
public:
    // The group decides whether the clock runs the task before or after the drawing.
    LoggingTask(std::vector<std::string>& log, const char* name, uint8_t group)
        : TimedTask(7, 1000.0, group), log_(log), name_(name)
    {
    }
    void update(double) override { log_.push_back(name_); }
    void cancel() override { log_.push_back(std::string("cancel ") + name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Puts its drawing into the same log as the tasks, so a single list shows the order of both.
class LoggingCanvas final : public PlainMapCanvas {
public:
    using PlainMapCanvas::PlainMapCanvas;
    void drawScene() override { log.push_back("draw"); }
    std::vector<std::string> log;
};

TEST_F(CanvasInputWiring, TimedTasksRunAroundTheDrawingAndTheCanvasCancelsThem)
{
    ToplevelWindow& owner = openWindow();
    auto made = std::make_unique<LoggingCanvas>(owner, services->canvasEnvironment, loadBuiltinMap(globalSettings()).map, true, makeInput());
    // The reference is taken before the pointer moves to the owner window. The object itself stays
    // where it is, so the reference holds as long as the owner keeps this canvas.
    LoggingCanvas& canvas = *made;
    owner.canvas = std::move(made);
    ASSERT_TRUE(canvas.createDevice());
    FrameClock& clock = canvas.devices().clock;
    // The "after" task is added first on purpose: the expected before, draw, after can then come
    // from the groups alone and not from the order of adding.
    clock.addTask(std::make_unique<LoggingTask>(canvas.log, "after", TaskGroupAfterFrame));
    clock.addTask(std::make_unique<LoggingTask>(canvas.log, "before", TaskGroupBeforeFrame));
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"before", "draw", "after"}));
    canvas.log.clear();
    canvas.cancel();
    // Cancelling goes by the order of adding, not by group, and leaves the clock empty.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"cancel after", "cancel before"}));
    EXPECT_EQ(clock.taskCount(), 0);
}

TEST_F(CanvasInputWiring, TheFrameRateLineComesFromTheClock)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    Text before;
    canvas.statusText(before, false);
    EXPECT_STREQ(before.c_str(), ""); // no frame yet
    for (int i = 0; i < 128; ++i)
        frameAfter(canvas, *counter, 20);
    // 128 frames, the first at 20 ms and the last at 2560 ms: 128000 / 2540.
    Text line;
    canvas.statusText(line, false);
    // There are 127 intervals of 20 ms between the first and the last frame, 2540 ms in all, but
    // 128 frames are counted: 50.39, shown with one decimal and a decimal comma.
    EXPECT_STREQ(line.c_str(), "Bilder pro Sekunde:\t50,4\n");
}

TEST_F(CanvasInputWiring, MouseMotionAndWheelArriveFromTheDesktop)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    MouseDevice& mouse = canvas.devices().mouse;
    frameAfter(canvas, *counter, 16); // the first poll takes the mouse
    // The first position after the mouse was taken is just the starting point. The motion is the
    // way from there: 130 - 100 = 30 and 80 - 100 = -20.
    fake.mouseMove(canvas.window(), 100, 100);
    fake.mouseMove(canvas.window(), 130, 80);
    // One wheel notch is 120, so this is two notches towards the user.
    fake.mouseWheel(canvas.window(), -240);
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(mouse.dx, 30);
    EXPECT_EQ(mouse.dy, -20);
    EXPECT_EQ(mouse.wheel, -240);
    EXPECT_EQ(mouse.cursorX, 130);
    EXPECT_EQ(mouse.cursorY, 80);
    // A frame without new events must report zero, since motion and wheel hold what came in since
    // the previous poll and do not add up over frames.
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(mouse.dx, 0);
    EXPECT_EQ(mouse.dy, 0);
    EXPECT_EQ(mouse.wheel, 0);
}

// The owner's client area and the canvas window feed one mouse, in screen pixels.
TEST_F(CanvasInputWiring, MotionIsContinuousAcrossTheOwnerAndTheCanvasWindow)
{
    ToplevelWindow& owner = openWindow();
    fake.moveWindow(owner.window, 50, 40, 800, 600);
    pump();
    PlainMapCanvas& canvas = showCanvas(owner);
    frameAfter(canvas, *counter, 16);
    fake.mouseMove(owner.window, 10, 10);  // screen (60, 50)
    fake.mouseMove(canvas.window(), 20, 15); // screen (70, 55)
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(canvas.devices().mouse.dx, 10);
    EXPECT_EQ(canvas.devices().mouse.dy, 5);
}

// A release counts as a click if the cursor has hardly moved since the press. Press and release
// get a frame each, so that either edge can be checked at its own poll.
TEST_F(CanvasInputWiring, ClicksFollowThePositionsOfTheWindowMessages)
{
    struct Case {
        int button;
        int dx, dy;
        bool click;
    };
    // Up to 2 pixels on both axes is still a click, 3 on one axis is not. The cases cover both
    // axes, both directions and both buttons.
    const Case cases[] = {{0, 2, 2, true}, {0, 3, 0, false}, {0, 0, -3, false}, {1, -2, 1, true}, {1, 0, 3, false}};
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    MouseDevice& mouse = canvas.devices().mouse;
    frameAfter(canvas, *counter, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + ": " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
        fake.mouseButton(canvas.window(), c.button, true, 200, 200);
        pump();
        frameAfter(canvas, *counter, 16);
        EXPECT_TRUE(c.button == 0 ? mouse.leftPressed : mouse.rightPressed);
        fake.mouseButton(canvas.window(), c.button, false, 200 + c.dx, 200 + c.dy);
        pump();
        frameAfter(canvas, *counter, 16);
        EXPECT_TRUE(c.button == 0 ? mouse.leftReleased : mouse.rightReleased);
        // The click is reported in the same frame as the release, so it has to be read before the
        // next poll.
        EXPECT_EQ(c.button == 0 ? mouse.leftClick : mouse.rightClick, c.click);
    }
}

// A press and release between two frames is still seen: pressed at one poll, released at the
// next.
TEST_F(CanvasInputWiring, AShortClickBetweenFramesIsNotLost)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    MouseDevice& mouse = canvas.devices().mouse;
    frameAfter(canvas, *counter, 16);
    fake.mouseButton(canvas.window(), 0, true, 50, 60);
    fake.mouseButton(canvas.window(), 0, false, 50, 60);
    // Both events are delivered before a single poll. The release has to be held back for the
    // following frame, or the press would never be visible.
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_TRUE(mouse.leftPressed);
    frameAfter(canvas, *counter, 16);
    EXPECT_TRUE(mouse.leftReleased);
    EXPECT_TRUE(mouse.leftClick);
}

TEST_F(CanvasInputWiring, AWindowWithoutTheForegroundGetsNoMotion)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    MouseDevice& mouse = canvas.devices().mouse;
    frameAfter(canvas, *counter, 16);
    // With no window in front, the moves are sent but must not count as motion, although the
    // canvas window is their target.
    fake.deactivateAll();
    fake.mouseMove(canvas.window(), 10, 10);
    fake.mouseMove(canvas.window(), 50, 50);
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(mouse.dx, 0);
    EXPECT_EQ(mouse.dy, 0);

    // Back in front: the motion in the background is not delivered; from the last position seen
    // on, the cursor's way counts again.
    fake.setForeground(owner.window);
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(mouse.dx, 0);
    // Intermediate steps do not matter, only the way from the last known position: 64 - 50 = 14
    // and 52 - 50 = 2. The 40 pixels from (10, 10) to (50, 50) are never made up for.
    fake.mouseMove(canvas.window(), 60, 55);
    fake.mouseMove(canvas.window(), 64, 52);
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(mouse.dx, 14); // from (50, 50)
    EXPECT_EQ(mouse.dy, 2);
}

// Every device cycle makes the mouse anew; the owner's sink always is the current one, and
// none is left behind when the canvas goes.
TEST_F(CanvasInputWiring, TheOwnersMouseSinkFollowsTheDeviceCycle)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    // Looks the device up afresh at each call, because a device cycle replaces it and a stored
    // pointer would go stale. The cast gives null if the device is not a sink.
    auto sinkOfCanvas = [&] { return dynamic_cast<MouseSink*>(canvas.devices().mouse.device.get()); };
    ASSERT_NE(sinkOfCanvas(), nullptr);
    EXPECT_EQ(fake.mouseSink(owner.window), sinkOfCanvas());
    // Owner and canvas window share one sink, which is what lets them feed one mouse.
    EXPECT_EQ(fake.mouseSink(canvas.window()), sinkOfCanvas());

    canvas.releaseDevice();
    // While there is no device, the window must not keep a pointer to the destroyed mouse.
    EXPECT_EQ(fake.mouseSink(owner.window), nullptr);

    ASSERT_TRUE(canvas.createDevice());
    EXPECT_EQ(fake.mouseSink(owner.window), sinkOfCanvas());

    d3d->lastDevice->loseDevice();
    frameAfter(canvas, *counter, 16); // lost: waits, recovers
    EXPECT_EQ(canvas.recreations, 1);
    EXPECT_EQ(sleeps, 500);
    EXPECT_EQ(fake.mouseSink(owner.window), sinkOfCanvas());
    // The new mouse needs a first poll to take the input before motion can arrive; then the way
    // from 1 to 9 gives 8.
    frameAfter(canvas, *counter, 16);
    fake.mouseMove(canvas.window(), 1, 1);
    fake.mouseMove(canvas.window(), 9, 1);
    pump();
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(canvas.devices().mouse.dx, 8);

    owner.canvas.reset();
    EXPECT_EQ(fake.mouseSink(owner.window), nullptr);
}

TEST_F(CanvasInputWiring, JoystickActionsReachTheCanvasWhileTheJoystickIsOn)
{
    // The map has a single entry, so button 0 gives action 3, while button 1 lies beyond it and
    // gives its own number counted from one, 2.
    globalSettings().setText(TextSetting::buttonMap, "3");
    globalSettings().setBool(BoolSetting::joystickOn, true);
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    ASSERT_NE(canvas.devices().joystick, nullptr);
    ASSERT_NE(stick, nullptr);

    // 0x80 is the DirectInput mark for a button held down.
    stick->state.buttons[0] = 0x80;
    frameAfter(canvas, *counter, 16);
    frameAfter(canvas, *counter, 16); // held: no second action
    stick->state.buttons[0] = 0;
    stick->state.buttons[1] = 0x80;
    // Hat positions are hundredths of a degree, so 9000 is to the right; it yields action 15. The
    // axis moved below yields no action, only a value.
    stick->state.pov[0] = 9000;
    stick->state.axes[0] = 55;
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(canvas.actions, (std::vector<int>{3, 2, 15}));
    EXPECT_EQ(canvas.devices().joystick->axisValue[0], 55);

    globalSettings().setBool(BoolSetting::joystickOn, false);
    // A button not pressed before would give a new action, so the unchanged count of 3 shows that
    // the setting takes effect on a running canvas.
    stick->state.buttons[2] = 0x80;
    frameAfter(canvas, *counter, 16);
    EXPECT_EQ(canvas.actions.size(), 3u);
}

TEST_F(CanvasInputWiring, WithoutAUsableControllerTheCanvasRunsWithoutJoystick)
{
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "controller without buttons" : "no controller");
        stickAttached = attached;
        // A controller that fails its set-up is closed again at once.
        stickConfigure = [](FakeJoystick& s) { s.caps.buttonCount = 0; };
        ToplevelWindow& owner = openWindow();
        auto input = makeInput();
        // Ownership of the input moves into the canvas, so a plain pointer is kept for looking at
        // it. It is valid while the canvas lives.
        CanvasInputDevices* devices = input.get();
        auto made = std::make_unique<PlainMapCanvas>(owner, services->canvasEnvironment, loadBuiltinMap(globalSettings()).map, true, std::move(input));
        PlainMapCanvas& canvas = *made;
        owner.canvas = std::move(made);
        ASSERT_TRUE(canvas.createDevice());
        EXPECT_EQ(devices->joystick, nullptr);
        // The second pass does find a controller. The count of 0 shows that it was closed again
        // and not just left unused.
        EXPECT_EQ(inputs().openControllers(), 0);
        frameAfter(canvas, *counter, 16);
        EXPECT_EQ(canvas.frames, 1);
        ToplevelWindow::destroy(&owner);
        pump();
    }
}

// The end of the program releases the input interface; a controller still open in a window
// keeps it until the window's canvas lets the controller go.
TEST_F(CanvasInputWiring, TheInputInterfaceOutlivesOpenControllers)
{
    ToplevelWindow& owner = openWindow();
    PlainMapCanvas& canvas = showCanvas(owner);
    ASSERT_EQ(inputs().openControllers(), 1);
    // Making the device again closes the old controller and opens a new one, so the count must
    // stay at 1.
    canvas.recreateDevice();
    EXPECT_EQ(inputs().openControllers(), 1);
    // With a controller open, the release is only put off. Closing the last controller carries it
    // out, and a further release() must not do it a second time.
    inputs().release();
    EXPECT_EQ(subsystemReleases, 0);
    EXPECT_FALSE(inputs().released());
    owner.canvas.reset();
    EXPECT_EQ(inputs().openControllers(), 0);
    EXPECT_EQ(subsystemReleases, 1);
    EXPECT_TRUE(inputs().released());
    inputs().release();
    EXPECT_EQ(subsystemReleases, 1);
}

} // namespace
