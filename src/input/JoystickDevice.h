#pragma once

// The joystick of a canvas: the first game controller, with up to four of its axes mapped to
// logical axes in the range -100..100, and its buttons and one hat turned into numbered actions
// for the canvas. Button i gives action i + 1 unless the button map says otherwise; the hat
// gives 16 north, 15 east, 14 south, 13 west.

#include "foundation/Text.h"
#include "platform/joystick/JoystickSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Receives the actions; the canvas passes its joystickAction.
using JoystickActionHandler = std::function<void(int32_t action)>;

class JoystickDevice {
public:
    JoystickDevice() = default;
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    // Sets up the controller (the first attached one, opened by the platform; null when there
    // is none). axisMap: up to four axis digits (0..B the state words 0..11, C..F the words
    // 44..47) and a hat digit; buttonMap: one action digit per button. False: no joystick.
    bool initJoystick(JoystickActionHandler actionHandler, std::unique_ptr<JoystickSource> source,
                      const Text& axisMap, const Text& buttonMap);
    // Once per frame while the joystick is switched on; false when no state could be read.
    bool pollJoystick();

    JoystickActionHandler canvas;
    std::unique_ptr<JoystickSource> device;
    JoystickState state;
    bool hasForceFeedback = false;
    int32_t axisCount = 0;
    int32_t buttonCount = 0;
    std::vector<int32_t> buttonActions;
    std::vector<uint8_t> buttonsBefore;
    int32_t axisSource[4] = {-1, -1, -1, -1};
    int32_t povIndex = 0;
    int32_t axisValue[4] = {};
    int32_t lastPov = -1;

private:
    void assignDefaultAxis(JoystickAxisType type);
    void assignSecondary(int32_t word);
};
