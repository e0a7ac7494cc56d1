#pragma once

// What the mouse object reads from the system mouse: the motion since the last read and the
// buttons, in the layout of a classic mouse state record (X, Y and wheel as signed relative
// counts, then 8 button bytes whose bit 7 means pressed; button 0 is left, 1 right, 2 middle).
// The wheel counts 120 per notch.

#include <cstdint>

struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    uint8_t buttons[8] = {};
};
static_assert(sizeof(MouseState) == 20);

// The outcome of asking for the device.
enum class AcquireResult {
    Ok,
    InputLost,        // the device was lost on the way; asking again may succeed
    OtherHasPriority, // another window or program has the device now
    NotAcquired,      // the device cannot be had at the moment
    Failed,           // anything else
};

class MouseSource {
public:
    virtual ~MouseSource() = default;
    // The state since the previous successful read; false when the device is not ours now.
    virtual bool readState(MouseState& state) = 0;
    virtual AcquireResult acquire() = 0;
};
