/*
 * Plays a controller whose answers are read from public fields, and records the ranges and acquire
 * calls it receives. withAxes sets the axis count and the axis list together so that they agree.
 */
#include "platform/joystick/FakeJoystick.h"

#include <memory>

std::unique_ptr<FakeJoystick> FakeJoystick::withAxes(std::vector<JoystickAxisType> types, int buttons)
{
    auto j = std::make_unique<FakeJoystick>();
    j->caps.axisCount = static_cast<int32_t>(types.size());
    j->caps.buttonCount = buttons;
    int32_t id = 100;
    for (JoystickAxisType t : types)
        j->axes.push_back({id++, t, true});
    return j;
}

bool FakeJoystick::capabilities(JoystickCaps& c)
{
    c = caps;
    return capsOk;
}

bool FakeJoystick::setAxisRange(int32_t objectId, int32_t minimum, int32_t maximum)
{
    if (onRange)
        onRange(objectId, minimum, maximum);
    // Only successful calls lengthen rangedIds, so after the first failure the index stays put and
    // repeated calls fail too; -1 never matches.
    if (static_cast<int>(rangedIds.size()) == failRangeAt)
        return false;
    rangedIds.push_back(objectId);
    ranges.emplace_back(minimum, maximum);
    return true;
}

JoystickAcquire FakeJoystick::acquire()
{
    ++acquireCalls;
    return acquireResult;
}

bool FakeJoystick::readState(JoystickState& s)
{
    // On failure the caller's state is left as it was.
    if (readOk)
        s = state;
    return readOk;
}
