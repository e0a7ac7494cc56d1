/*
 * Runs the SDL joystick source against virtual controllers that SDL itself provides, so no
 * hardware is needed. A test moves sticks, hats and buttons through its own SDL handle and reads
 * the result back through a separately opened source. The first group of tests covers the source
 * alone: capabilities, axis ranges, hat angles, button bytes and a controller that disappears. The
 * second puts a JoystickDevice on top and checks the logical axes and the actions it reports.
 * Changes made on the handle have to be followed by a poll before they can be read.
 */
#include "input/JoystickDevice.h"
#include "platform/joystick/SdlJoystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One SDL virtual controller for a test: attached on construction, detached at the end. `handle`
// is the test's own handle on it, through which it moves the sticks, hat and buttons.
struct VirtualStick {
    // The index SDL gave the controller when it was attached; -1 means there is nothing to detach.
    int deviceIndex = -1;
    SDL_Joystick* handle = nullptr;

    // The joystick subsystem has to be running before a controller can be attached. EXPECT is used
    // because ASSERT returns from the function, which a constructor does not allow.
    VirtualStick(int axes, int buttons, int hats)
    {
        EXPECT_TRUE(joystickSubsystem());
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
        EXPECT_GE(deviceIndex, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(deviceIndex);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
    }
    // Undoes the constructor in reverse, closing the handle before the controller is detached, and
    // skips whatever did not succeed.
    ~VirtualStick()
    {
        if (handle != nullptr)
            SDL_JoystickClose(handle);
        if (deviceIndex >= 0)
            SDL_JoystickDetachVirtual(deviceIndex);
    }
    // Opens the controller a second time through the code under test; the caller owns the source,
    // and it may outlive the controller.
    std::unique_ptr<JoystickSource> open() const { return openJoystick(deviceIndex); }
    void axis(int i, Sint16 v) { ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, i, v), 0) << SDL_GetError(); }
    void hat(int i, Uint8 v) { ASSERT_EQ(SDL_JoystickSetVirtualHat(handle, i, v), 0) << SDL_GetError(); }
    void button(int i, bool down)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, i, down ? SDL_PRESSED : SDL_RELEASED), 0) << SDL_GetError();
    }
};

// Reads the state through the source the way the joystick object does.
JoystickState read(JoystickSource& source)
{
    // SDL applies values set on a virtual controller at its next joystick update, so the source is
    // polled before its state is read.
    JoystickState s;
    EXPECT_TRUE(source.poll());
    EXPECT_TRUE(source.readState(s));
    return s;
}

TEST(SdlJoystick, CapabilitiesAndAxisKinds)
{
    VirtualStick v(9, 5, 2);
    auto source = v.open();
    ASSERT_NE(source, nullptr);
    JoystickCaps caps;
    ASSERT_TRUE(source->capabilities(caps));
    EXPECT_EQ(caps.axisCount, 9);
    EXPECT_EQ(caps.buttonCount, 5);
    ASSERT_EQ(source->axisObjectCount(), 9);
    using T = JoystickAxisType;
    // The kind follows from the position: the first six axes are X to Rz, the next two are sliders
    // and whatever comes after is Other.
    const T expected[] = {T::X, T::Y, T::Z, T::Rx, T::Ry, T::Rz, T::Slider, T::Slider, T::Other};
    for (int i = 0; i < 9; ++i) {
        JoystickAxisObject a = source->axisObject(i);
        EXPECT_EQ(a.type, expected[i]) << "axis " << i;
        EXPECT_TRUE(a.isPosition);
        EXPECT_TRUE(source->setAxisRange(a.id, -100, 100));
    }
    // With nine axes the valid ids are 0 to 8, so the values on either side are refused.
    EXPECT_FALSE(source->setAxisRange(9, -100, 100));
    EXPECT_FALSE(source->setAxisRange(-1, -100, 100));
}

TEST(SdlJoystick, AxesScaledToTheRange)
{
    // Raw positions and their place in -100 to 100. The fraction is not simply cut off: 32000 is
    // 97.7 percent of full travel and must give 98, while 100 is 0.3 percent and must give 0.
    struct Case {
        Sint16 raw;
        int32_t scaled;
    } const cases[] = {
        {-32768, -100}, {32767, 100}, {0, 0},     {-1, 0},     {100, 0},   {-100, 0},
        {16384, 50},    {-16384, -50}, {328, 1},  {-329, -1},  {32000, 98}, {-32000, -98},
    };
    VirtualStick v(2, 1, 0);
    auto source = v.open();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->setAxisRange(0, -100, 100));
    // A one-sided range beside the symmetric one. The table checks just its limits, and the two
    // ends are tested exactly afterwards.
    ASSERT_TRUE(source->setAxisRange(1, 0, 1000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        v.axis(0, c.raw);
        v.axis(1, c.raw);
        JoystickState s = read(*source);
        EXPECT_EQ(s.axes[0], c.scaled);
        EXPECT_GE(s.axes[1], 0);
        EXPECT_LE(s.axes[1], 1000);
    }
    v.axis(1, -32768);
    EXPECT_EQ(read(*source).axes[1], 0);
    v.axis(1, 32767);
    EXPECT_EQ(read(*source).axes[1], 1000);
}

TEST(SdlJoystick, HatsInHundredthsOfDegreesClockwiseFromNorth)
{
    // Each eighth of a turn adds 4500, so left, six steps clockwise from up, is 27000; -1 stands
    // for a centred hat.
    struct Case {
        Uint8 hat;
        int32_t pov;
    } const cases[] = {
        {SDL_HAT_CENTERED, -1},      {SDL_HAT_UP, 0},        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},       {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},   {SDL_HAT_LEFT, 27000},  {SDL_HAT_LEFTUP, 31500},
    };
    VirtualStick v(2, 1, 2);
    auto source = v.open();
    ASSERT_NE(source, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.hat));
        // The second hat is moved and the first left alone, so a mix-up of the indices would show.
        v.hat(1, c.hat);
        JoystickState s = read(*source);
        EXPECT_EQ(s.pov[1], c.pov);
        EXPECT_EQ(s.pov[0], -1);
        EXPECT_EQ(s.pov[2], -1); // no such hat
    }
}

TEST(SdlJoystick, ButtonsAsPressedBytes)
{
    VirtualStick v(2, 4, 0);
    auto source = v.open();
    ASSERT_NE(source, nullptr);
    v.button(1, true);
    v.button(3, true);
    JoystickState s = read(*source);
    EXPECT_EQ(s.buttons[0], 0x00);
    // A pressed button reads 80 hex and a released one 0. Index 4, past the four buttons of this
    // controller, reads as released.
    EXPECT_EQ(s.buttons[1], 0x80);
    EXPECT_EQ(s.buttons[2], 0x00);
    EXPECT_EQ(s.buttons[3], 0x80);
    EXPECT_EQ(s.buttons[4], 0x00);
    v.button(1, false);
    EXPECT_EQ(read(*source).buttons[1], 0x00);
}

TEST(SdlJoystick, DetachedControllerReadsNothing)
{
    auto v = std::make_unique<VirtualStick>(2, 1, 0);
    auto source = v->open();
    ASSERT_NE(source, nullptr);
    // Detaches the controller while the source is still open, as when a plug is pulled. Polling,
    // reading and acquiring all have to report the failure.
    v.reset();
    JoystickState s;
    EXPECT_FALSE(source->poll());
    EXPECT_FALSE(source->readState(s));
    EXPECT_EQ(source->acquire(), JoystickAcquire::Failed);
}

TEST(SdlJoystick, FirstControllerIsOpened)
{
    ASSERT_TRUE(joystickSubsystem());
    // The null result can be tested only on a machine without a controller of its own.
    if (SDL_NumJoysticks() == 0) {
        EXPECT_EQ(openFirstJoystick(), nullptr);
    }
    VirtualStick v(2, 3, 1);
    // Another controller may come first, so the test does not compare the counts with those of the
    // virtual one.
    auto source = openFirstJoystick();
    ASSERT_NE(source, nullptr);
    JoystickCaps caps;
    EXPECT_TRUE(source->capabilities(caps));
}

// ---- The joystick object over a virtual controller ---------------------------------------

struct JoystickOverSdl {
    // Declared before joystick and so destroyed after it: the device lets go of its source while
    // the controller is still attached.
    VirtualStick stick;
    JoystickDevice joystick;
    std::vector<int32_t> actions;

    // Empty maps keep the default assignment. The callback captures this, so the object has to
    // stay where it was constructed.
    JoystickOverSdl(int axes, int buttons, int hats, const char* axisMap = "", const char* buttonMap = "")
        : stick(axes, buttons, hats)
    {
        EXPECT_TRUE(joystick.initJoystick([this](int32_t a) { actions.push_back(a); }, stick.open(),
                                          axisMap, buttonMap));
    }
    void poll() { EXPECT_TRUE(joystick.pollJoystick()); }
};

TEST(JoystickOverSdl, AxesReachTheLogicalAxesInRange)
{
    // Six axes: X, Y, Z, Rx, Ry, Rz. Defaults: 0 X, 1 Y, 2 Z, 3 Rx (Rz finds nothing free).
    JoystickOverSdl j(6, 2, 0);
    EXPECT_EQ(j.joystick.axisSource[2], 2);
    EXPECT_EQ(j.joystick.axisSource[3], 3);
    j.stick.axis(0, 32767);
    j.stick.axis(1, -32768);
    j.stick.axis(2, 16384);
    j.stick.axis(3, -16384);
    j.poll();
    EXPECT_EQ(j.joystick.axisValue[0], 100);
    EXPECT_EQ(j.joystick.axisValue[1], -100);
    EXPECT_EQ(j.joystick.axisValue[2], 50);
    EXPECT_EQ(j.joystick.axisValue[3], -50);
    // Sticks at rest, a count off centre: the pairs read 0.
    j.stick.axis(0, -1);
    j.stick.axis(1, 0);
    // -200 is about 0.6 percent of the travel and the 150 below about 0.5 percent, both small
    // enough to count as rest.
    j.stick.axis(2, -200);
    j.stick.axis(3, 150);
    j.poll();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(j.joystick.axisValue[i], 0) << "axis " << i;
}

TEST(JoystickOverSdl, AxisMapPicksTheTwist)
{
    // Each digit names the physical axis for the logical axis at its place: logical 2 takes axis 5
    // and logical 3 takes axis 2, so the two movements below appear under swapped numbers.
    JoystickOverSdl j(6, 2, 0, "0152");
    j.stick.axis(5, 32767);
    j.stick.axis(2, -32768);
    j.poll();
    EXPECT_EQ(j.joystick.axisValue[2], 100);
    EXPECT_EQ(j.joystick.axisValue[3], -100);
}

TEST(JoystickOverSdl, HatAndButtonActions)
{
    // The button map covers the first button alone and gives it action 3. The others keep their
    // default, which for index 2 is also 3, hence the two equal actions below.
    JoystickOverSdl j(2, 4, 1, "", "3");
    j.stick.hat(0, SDL_HAT_UP);
    j.poll();
    j.stick.hat(0, SDL_HAT_RIGHTUP);
    j.poll();
    // The same direction again gives no new action, and neither does the return to the centre that
    // follows.
    j.stick.hat(0, SDL_HAT_RIGHTUP);
    j.poll();
    j.stick.hat(0, SDL_HAT_CENTERED);
    j.poll();
    // Hat and buttons change within one poll; the expected list has the two button actions ahead
    // of the hat's 13.
    j.stick.hat(0, SDL_HAT_LEFT);
    j.stick.button(0, true); // mapped to 3
    j.stick.button(2, true);
    j.poll();
    j.poll(); // held: nothing new
    j.stick.hat(0, SDL_HAT_DOWN);
    j.poll();
    // North-east lies on the boundary 4500, which already counts as east.
    EXPECT_EQ(j.actions, (std::vector<int32_t>{16, 15, 3, 3, 13, 14}));
}

} // namespace
