/*
 * Drives a JoystickDevice through a FakeJoystick and checks its set-up and its polling. The tests
 * script the fake's axes, buttons and failure switches, hand it over to initJoystick, then change
 * its state record through a raw pointer and poll. Set-up turns the two map strings and the axis
 * types into axis sources, a hat index and button actions. A poll turns the record into axis
 * values and into calls of the action function. The last test checks how the record's words are
 * numbered, which the axis sources rely on.
 */
#include "input/JoystickDevice.h"
#include "platform/joystick/FakeJoystick.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using T = JoystickAxisType;

std::unique_ptr<FakeJoystick> stick(std::vector<T> types, int buttons = 8)
{
    return FakeJoystick::withAxes(std::move(types), buttons);
}

// The action function captures this, so a fixture must stay where it is once init has run. source
// points to the fake that the joystick then owns and is good only while the joystick keeps it; the
// tests of failed set-up leave it alone afterwards.
struct JoystickFixture {
    JoystickDevice joystick;
    FakeJoystick* source = nullptr;
    std::vector<int32_t> actions;

    bool init(std::unique_ptr<FakeJoystick> j, const char* axisMap = "", const char* buttonMap = "")
    {
        // The pointer has to be read before j is moved away below.
        source = j.get();
        // The joystick object always asks for the range -100..100.
        j->onRange = [](int32_t, int32_t minimum, int32_t maximum) {
            EXPECT_EQ(minimum, -100);
            EXPECT_EQ(maximum, 100);
        };
        return joystick.initJoystick([this](int32_t a) { actions.push_back(a); }, std::move(j),
                                     axisMap, buttonMap);
    }
};

struct AxisCase {
    const char* axisMap;
    std::vector<T> types;
    // The record word that each logical axis reads, or -1 for an axis without a source.
    int32_t sources[4];
};

TEST(JoystickDevice, AxisAssignmentFromMapAndDefaults)
{
    // A map character gives the source of the logical axis at its position: 9, a and b give words
    // 9 to 11, while C to F give 44 to 47. Axes still at -1 then take defaults from the axis
    // types, in the order the axes are listed. Rx and Ry take the first free one of axes 2 and 3,
    // so they land on both after X and Y, but after Z only Rx finds room. Rz prefers axis 3, which
    // is why X, Y, Rz leaves axis 2 at -1.
    const AxisCase cases[] = {
        {"0123", {T::X, T::Y}, {0, 1, 2, 3}},
        {"", {T::X, T::Y, T::Rz}, {0, 1, -1, 5}},
        {"", {T::X, T::Y}, {0, 1, -1, -1}},
        {"", {T::X, T::Y, T::Z, T::Rz}, {0, 1, 2, 5}},
        {"", {T::X, T::Y, T::Rz, T::Z}, {0, 1, 2, 5}},
        {"", {T::X, T::Y, T::Rx, T::Ry}, {0, 1, 3, 4}},
        {"", {T::X, T::Y, T::Slider}, {0, 1, 6, -1}},
        {"", {T::X, T::Y, T::Z, T::Rx, T::Ry}, {0, 1, 2, 3}},
        // Rz when axis 3 is taken and axis 2 free: axis 2 takes over axis 3's source.
        {"01G3", {T::X, T::Y, T::Rz}, {0, 1, 3, 5}},
        // Rz when both are taken: nothing changes.
        {"", {T::X, T::Y, T::Z, T::Rx, T::Rz}, {0, 1, 2, 3}},
        {"", {T::Other, T::Y}, {-1, 1, -1, -1}},
        {"CDEF", {T::X, T::Y}, {44, 45, 46, 47}},
        // Z comes first and takes the free axis 3; Rz finds nothing free.
        {"9ab", {T::X, T::Y, T::Z, T::Rz}, {9, 10, 11, 2}},
        {"5", {T::X, T::Y}, {5, 1, -1, -1}},
        {"10", {T::X, T::Y, T::Z}, {1, 0, 2, -1}},
        // Digits past F select nothing; the defaults fill in.
        {"GHIJ", {T::X, T::Y, T::Z}, {0, 1, 2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axisMap '" << c.axisMap << "', " << c.types.size() << " axes");
        JoystickFixture f;
        ASSERT_TRUE(f.init(stick(c.types), c.axisMap));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.joystick.axisSource[i], c.sources[i]) << "logical axis " << i;
    }
}

TEST(JoystickDevice, OnlyPositionAxesGetDefaults)
{
    auto j = stick({T::X, T::Y});
    // An axis object with id 7 that is not a position axis. If it counted as one, its type Z would
    // give logical axis 2 the source 2.
    j->axes.push_back({7, T::Z, false});
    JoystickFixture f;
    ASSERT_TRUE(f.init(std::move(j)));
    EXPECT_EQ(f.joystick.axisSource[2], -1);
    // Every axis object gets the range, position axis or not.
    EXPECT_EQ(f.source->rangedIds, (std::vector<int32_t>{100, 101, 7}));
}

TEST(JoystickDevice, RangeSettingStopsAtTheFirstFailure)
{
    // The axes are visited once: the one whose range fails still got its default, the ones
    // after it are not visited at all.
    struct Case {
        // Index of the axis whose range call fails, or -1 for no failure.
        int failRangeAt;
        std::vector<int32_t> ranged;
        int32_t sources[4];
    } const cases[] = {
        {0, {}, {0, -1, -1, -1}},
        {1, {100}, {0, 1, -1, -1}},
        {2, {100, 101}, {0, 1, 2, -1}},
        {3, {100, 101, 102}, {0, 1, 2, 5}},
        {-1, {100, 101, 102, 103}, {0, 1, 2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "range fails at " << c.failRangeAt);
        auto j = stick({T::X, T::Y, T::Z, T::Rz});
        j->failRangeAt = c.failRangeAt;
        JoystickFixture f;
        // A failed range does not fail the set-up; the joystick works with the sources assigned so
        // far. With a failure at 1, X and Y have sources 0 and 1, but only id 100 got its range.
        EXPECT_TRUE(f.init(std::move(j)));
        EXPECT_EQ(f.source->rangedIds, c.ranged);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.joystick.axisSource[i], c.sources[i]) << "logical axis " << i;
    }
}

TEST(JoystickDevice, HatIndexFromTheFifthCharacter)
{
    // A map without a fifth character, or with one that names no hat from 0 to 3, falls back to
    // hat 0, as 9 and - do here.
    struct Case {
        const char* axisMap;
        int32_t povIndex;
    } const cases[] = {{"", 0}, {"0123", 0}, {"01232", 2}, {"01233", 3}, {"01230", 0}, {"01239", 0}, {"0123-", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisMap);
        JoystickFixture f;
        ASSERT_TRUE(f.init(stick({T::X, T::Y}), c.axisMap));
        EXPECT_EQ(f.joystick.povIndex, c.povIndex);
    }
}

struct ButtonCase {
    const char* buttonMap;
    int buttons;
    std::vector<int32_t> actions;
};

TEST(JoystickDevice, ButtonActionsFromDefaultsAndMap)
{
    // Counting from 0, button n defaults to action n + 1 up to action 12, and buttons after that
    // get 0. A map character replaces the default at its position with its hex value, so C0A on
    // five buttons gives 12, 0, 10 and then the defaults 4 and 5. A character that is no hex digit
    // gives -1 and not the default, as z does.
    const ButtonCase cases[] = {
        {"", 14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0}},
        {"", 3, {1, 2, 3}},
        {"C0A", 5, {12, 0, 10, 4, 5}},
        {"z1", 2, {-1, 1}},
        {"000000000000000", 13, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"BA98", 2, {11, 10}}, // more characters than buttons
        {"", 1, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttonMap);
        JoystickFixture f;
        ASSERT_TRUE(f.init(stick({T::X, T::Y}, c.buttons), "", c.buttonMap));
        EXPECT_EQ(f.joystick.buttonActions, c.actions);
        EXPECT_EQ(f.joystick.buttonsBefore.size(), c.actions.size());
    }
}

TEST(JoystickDevice, SetUpFailuresMeanNoJoystick)
{
    JoystickFixture none;
    EXPECT_FALSE(none.joystick.initJoystick({}, nullptr, "", ""));
    EXPECT_FALSE(none.joystick.pollJoystick());

    JoystickFixture noCaps;
    auto a = stick({T::X, T::Y});
    a->capsOk = false;
    EXPECT_FALSE(noCaps.init(std::move(a)));

    JoystickFixture noButtons;
    EXPECT_FALSE(noButtons.init(stick({T::X, T::Y}, 0)));
    // A refused set-up does not keep the source, so noButtons.source must not be used from here
    // on.
    EXPECT_EQ(noButtons.joystick.device, nullptr);
}

TEST(JoystickDevice, CapabilitiesAreKept)
{
    auto j = stick({T::X, T::Y, T::Z}, 6);
    j->caps.hasForceFeedback = true;
    JoystickFixture f;
    ASSERT_TRUE(f.init(std::move(j)));
    EXPECT_TRUE(f.joystick.hasForceFeedback);
    EXPECT_EQ(f.joystick.axisCount, 3);
    EXPECT_EQ(f.joystick.buttonCount, 6);
}

TEST(JoystickDevice, AxisValuesFromTheirWords)
{
    JoystickFixture f;
    // F makes logical axis 2 read word 47, which is motion[3] because the motion words start at
    // 44. Rz then supplies word 5 to the free axis 3.
    ASSERT_TRUE(f.init(stick({T::X, T::Y, T::Rz}), "01F"));
    f.source->state.axes[0] = 40;
    f.source->state.axes[1] = -100;
    f.source->state.axes[5] = 77;
    f.source->state.motion[3] = -55; // word 47
    ASSERT_TRUE(f.joystick.pollJoystick());
    EXPECT_EQ(f.joystick.axisValue[0], 40);
    EXPECT_EQ(f.joystick.axisValue[1], -100);
    EXPECT_EQ(f.joystick.axisValue[2], -55);
    EXPECT_EQ(f.joystick.axisValue[3], 77);
}

TEST(JoystickDevice, SmallDeflectionRule)
{
    // A pair becomes 0,0 only when both values are 0 or -1. One value outside that keeps both as
    // they are: -1,5 stays -1,5, and 1,0 stays too, although 1 is as small a deflection as -1.
    struct Case {
        int32_t a, b;
        int32_t outA, outB;
    } const cases[] = {
        {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},  {-1, -1, 0, 0},
        {-1, 1, -1, 1}, {1, 0, 1, 0},    {-1, 5, -1, 5}, {-2, -1, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
        JoystickFixture f;
        ASSERT_TRUE(f.init(stick({T::X, T::Y, T::Z, T::Rz})));
        f.source->state.axes[0] = c.a;
        f.source->state.axes[1] = c.b;
        f.source->state.axes[2] = c.a; // the second pair (Z, Rz) follows the same rule
        // Word 5 and not 3, because Rz supplies the source of logical axis 3.
        f.source->state.axes[5] = c.b;
        ASSERT_TRUE(f.joystick.pollJoystick());
        EXPECT_EQ(f.joystick.axisValue[0], c.outA);
        EXPECT_EQ(f.joystick.axisValue[1], c.outB);
        EXPECT_EQ(f.joystick.axisValue[2], c.outA);
        EXPECT_EQ(f.joystick.axisValue[3], c.outB);
    }
}

TEST(JoystickDevice, UnassignedAxisKeepsZero)
{
    JoystickFixture f;
    ASSERT_TRUE(f.init(stick({T::X, T::Y, T::Rz})));
    f.source->state.axes[2] = 90; // Z exists in the record but no logical axis reads it
    ASSERT_TRUE(f.joystick.pollJoystick());
    EXPECT_EQ(f.joystick.axisValue[2], 0);
}

TEST(JoystickDevice, HeldButtonGivesOneAction)
{
    JoystickFixture f;
    // The map covers button 0 only, so button 2 keeps its default action 3.
    ASSERT_TRUE(f.init(stick({T::X, T::Y}, 4), "", "0"));
    f.source->state.buttons[2] = 0x80;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(f.joystick.pollJoystick());
    EXPECT_EQ(f.actions, (std::vector<int32_t>{3}));
    f.source->state.buttons[2] = 0;
    // This poll has to see the release; without it the next press would count as the same hold and
    // give no action.
    f.joystick.pollJoystick();
    f.source->state.buttons[2] = 0x80;
    f.source->state.buttons[0] = 0x80; // mapped to action 0, still passed on
    f.source->state.buttons[3] = 0x7F; // bit 7 clear: not pressed
    f.joystick.pollJoystick();
    // Buttons are handled in index order, so the 0 of button 0 comes before the second 3.
    EXPECT_EQ(f.actions, (std::vector<int32_t>{3, 0, 3}));
}

TEST(JoystickDevice, ButtonsBeyondTheCountAreIgnored)
{
    JoystickFixture f;
    ASSERT_TRUE(f.init(stick({T::X, T::Y}, 2)));
    f.source->state.buttons[5] = 0x80;
    f.joystick.pollJoystick();
    EXPECT_TRUE(f.actions.empty());
}

struct HatStep {
    int32_t value;
    std::vector<int32_t> actions;
};

TEST(JoystickDevice, HatDirections)
{
    // Quarters around 0, 9000, 18000 and 27000 give actions 16, 15, 14 and 13. A boundary belongs
    // to the quarter after it, as 4500 gives 15, except that 31500 still gives 13 and 16 starts at
    // 31501. A changed value acts again even inside one quarter: 9000 and then 13499 gives 15
    // twice. An unchanged value gives nothing. The centred -1 gives nothing either but is
    // remembered, so the same 31501 acts again after it.
    const std::vector<std::vector<HatStep>> sequences = {
        {{0, {16}}, {4500, {15}}, {4499, {16}}, {-1, {}}},
        {{9000, {15}}, {13499, {15}}, {13500, {14}}, {18000, {14}}, {22499, {14}}, {22500, {13}}},
        {{31500, {13}}, {31501, {16}}, {31501, {}}, {-1, {}}, {31501, {16}}},
        {{-1, {}}, {27000, {13}}, {27000, {}}, {27000, {}}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "sequence " << s);
        JoystickFixture f;
        ASSERT_TRUE(f.init(stick({T::X, T::Y})));
        for (const auto& step : sequences[s]) {
            f.actions.clear();
            f.source->state.pov[0] = step.value;
            ASSERT_TRUE(f.joystick.pollJoystick());
            EXPECT_EQ(f.actions, step.actions) << "hat " << step.value;
            EXPECT_EQ(f.joystick.lastPov, step.value);
        }
    }
}

TEST(JoystickDevice, ChosenHatIsRead)
{
    JoystickFixture f;
    // The fifth character picks hat 2; reading hat 0 would give 15 for its 9000.
    ASSERT_TRUE(f.init(stick({T::X, T::Y}), "01232"));
    f.source->state.pov[0] = 9000;
    f.source->state.pov[2] = 18000;
    f.joystick.pollJoystick();
    EXPECT_EQ(f.actions, (std::vector<int32_t>{14}));
}

TEST(JoystickDevice, ButtonsComeBeforeTheHat)
{
    JoystickFixture f;
    ASSERT_TRUE(f.init(stick({T::X, T::Y}, 3)));
    f.source->state.buttons[1] = 0x80;
    f.source->state.pov[0] = 0;
    f.joystick.pollJoystick();
    EXPECT_EQ(f.actions, (std::vector<int32_t>{2, 16}));
}

TEST(JoystickDevice, FailedReadChangesNothing)
{
    JoystickFixture f;
    ASSERT_TRUE(f.init(stick({T::X, T::Y})));
    f.source->state.axes[0] = 50;
    f.joystick.pollJoystick();
    // From here the record changes but cannot be read. The axis must keep the 50 of the poll
    // before, and the press must not be remembered, or it would no longer count as new once
    // reading works again.
    f.source->readOk = false;
    f.source->state.axes[0] = -50;
    f.source->state.buttons[0] = 0x80;
    EXPECT_FALSE(f.joystick.pollJoystick());
    EXPECT_EQ(f.joystick.axisValue[0], 50);
    EXPECT_TRUE(f.actions.empty());
    EXPECT_EQ(f.joystick.buttonsBefore[0], 0);
}

TEST(JoystickDevice, FailedPollAcquiresWhileInputIsLost)
{
    JoystickFixture f;
    ASSERT_TRUE(f.init(stick({T::X, T::Y})));
    f.source->pollOk = false;
    f.source->acquireResult = JoystickAcquire::InputLost;
    // Always lost: the poll still ends and reads what there is.
    EXPECT_TRUE(f.joystick.pollJoystick());
    // More than one call shows that lost input is tried again, and the return of the poll shows
    // that the tries are limited.
    EXPECT_GT(f.source->acquireCalls, 1);
    f.source->acquireCalls = 0;
    // pollOk is still false, so this poll must acquire as well, but Ok ends the tries after one
    // call.
    f.source->acquireResult = JoystickAcquire::Ok;
    EXPECT_TRUE(f.joystick.pollJoystick());
    EXPECT_EQ(f.source->acquireCalls, 1);
}

TEST(JoystickDevice, ActionMayDestroyTheJoystick)
{
    // A button that switches to full screen re-creates the canvas's devices from inside the
    // poll; the poll must not touch the object afterwards.
    auto joystick = std::make_unique<JoystickDevice>();
    auto j = stick({T::X, T::Y}, 4);
    j->state.buttons[0] = 0x80;
    j->state.buttons[1] = 0x80;
    j->state.pov[0] = 18000;
    std::vector<int32_t> actions;
    // The function destroys the object it was given to, so the poll must run it from a place that
    // outlives the object. On the second and third call joystick is already null and reset has
    // nothing to do.
    ASSERT_TRUE(joystick->initJoystick(
        [&](int32_t a) {
            actions.push_back(a);
            joystick.reset();
        },
        std::move(j), "", ""));
    // raw dangles as soon as the first action has run, so nothing may use it after this one call.
    JoystickDevice* raw = joystick.get();
    EXPECT_TRUE(raw->pollJoystick());
    EXPECT_EQ(joystick, nullptr);
    // All actions of the poll were decided before the first went out.
    EXPECT_EQ(actions, (std::vector<int32_t>{1, 2, 14}));
}

TEST(JoystickState, WordsFollowTheRecordLayout)
{
    // Axes have words 0 to 7 and hats 8 to 11, buttons start at word 12, and motion has words 44
    // to 67.
    JoystickState s;
    s.axes[7] = 7;
    s.pov[3] = 31500;
    s.buttons[0] = 0x80;
    s.buttons[3] = 0x80;
    s.motion[0] = 44;
    s.motion[23] = 67;
    EXPECT_EQ(s.word(7), 7);
    EXPECT_EQ(s.word(11), 31500);
    EXPECT_EQ(s.word(8), -1); // centred hats
    // Four button bytes share a word, with the lowest index in the lowest byte: button 0 adds 0x80
    // and button 3 adds 0x80000000. The cast keeps the set top bit from making this a comparison
    // with a negative number.
    EXPECT_EQ(static_cast<uint32_t>(s.word(12)), 0x80000080u);
    EXPECT_EQ(s.word(44), 44);
    EXPECT_EQ(s.word(67), 67);
    // Numbers outside 0 to 67 read as 0, so a bad source cannot reach past the record.
    EXPECT_EQ(s.word(68), 0);
    EXPECT_EQ(s.word(-1), 0);
}

} // namespace
