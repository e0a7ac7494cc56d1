#pragma once

// A game controller for tests: the axes, buttons and state the test gives it, every step able to
// fail, and a record of the axis ranges it was set to.

#include "platform/joystick/JoystickSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FakeJoystick final : public JoystickSource {
public:
    // A controller with axes of these kinds (ids 100, 101, ...) and this many buttons.
    static std::unique_ptr<FakeJoystick> withAxes(std::vector<JoystickAxisType> types, int buttons);

    bool capabilities(JoystickCaps& c) override;
    int axisObjectCount() const override { return static_cast<int>(axes.size()); }
    JoystickAxisObject axisObject(int index) const override { return axes[static_cast<size_t>(index)]; }
    bool setAxisRange(int32_t objectId, int32_t minimum, int32_t maximum) override;
    bool poll() override { return pollOk; }
    JoystickAcquire acquire() override;
    bool readState(JoystickState& s) override;

    JoystickCaps caps;
    bool capsOk = true;
    std::vector<JoystickAxisObject> axes;
    std::vector<int32_t> rangedIds;                     // the axes given a range, in order
    std::vector<std::pair<int32_t, int32_t>> ranges;    // the ranges they were given
    int failRangeAt = -1;                               // index of the setAxisRange call that fails
    // Hears of every range asked for, failed or not.
    std::function<void(int32_t objectId, int32_t minimum, int32_t maximum)> onRange;
    bool pollOk = true;
    bool readOk = true;
    int acquireCalls = 0;
    JoystickAcquire acquireResult = JoystickAcquire::Ok;
    JoystickState state;
};
