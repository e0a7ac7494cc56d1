#pragma once

// What the joystick object reads from the first game controller; the joystick driver implements
// it. The state has the layout of a classic extended joystick record, 68 signed 32-bit words: 0 X, 1 Y, 2 Z, 3 Rx, 4 Ry, 5 Rz,
// 6 and 7 the two sliders, 8 to 11 the four hats, 12 to 43 the 128 button bytes (bit 7 means
// pressed), 44 onward velocity, acceleration and force. Axes report in the range the object
// set (-100..100); hats in hundredths of degrees clockwise from north, -1 when centred.

#include <cstdint>
#include <cstring>

struct JoystickState {
    int32_t axes[8] = {};
    int32_t pov[4] = {-1, -1, -1, -1};
    uint8_t buttons[128] = {};
    int32_t motion[24] = {}; // velocity, acceleration, force of the axes

    static constexpr int WordCount = 68;
    // Word i of the record; 0 outside it.
    int32_t word(int i) const
    {
        if (i < 0 || i >= WordCount)
            return 0;
        int32_t w;
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(this) + 4 * i, sizeof w);
        return w;
    }
};
static_assert(sizeof(JoystickState) == 272);

// The kind of an axis, which decides the default assignment to the logical axes.
enum class JoystickAxisType { X, Y, Z, Rx, Ry, Rz, Slider, Other };

struct JoystickAxisObject {
    int32_t id = 0;             // passed back to setAxisRange
    JoystickAxisType type = JoystickAxisType::Other;
    bool isPosition = true;     // a position axis (not a velocity or force axis)
};

struct JoystickCaps {
    int32_t axisCount = 0;
    int32_t buttonCount = 0;
    bool hasForceFeedback = false;
};

enum class JoystickAcquire { Ok, InputLost, Failed };

class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    // False when the controller cannot be set up.
    virtual bool capabilities(JoystickCaps& caps) = 0;
    virtual int axisObjectCount() const = 0;
    virtual JoystickAxisObject axisObject(int index) const = 0;
    virtual bool setAxisRange(int32_t objectId, int32_t minimum, int32_t maximum) = 0;
    // Fetches fresh values from the controller.
    virtual bool poll() = 0;
    virtual JoystickAcquire acquire() = 0;
    virtual bool readState(JoystickState& state) = 0;
};
