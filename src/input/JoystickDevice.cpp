#include "input/JoystickDevice.h"

namespace {

// A controller that keeps reporting lost input must not hang the frame.
constexpr int MaxAcquireAttempts = 16;

constexpr int PovWord = 8;
constexpr int MaxButtons = 128;

void acquireWhileLost(JoystickSource& source)
{
    for (int attempt = 0; attempt < MaxAcquireAttempts; ++attempt) {
        if (source.acquire() != JoystickAcquire::InputLost)
            return;
    }
}

// Which state word an axis-map digit selects: 0..11 directly, 12..15 the words 44..47.
int32_t axisWord(int digit)
{
    return digit < 12 ? digit : digit + 32;
}

} // namespace

bool JoystickDevice::initJoystick(JoystickActionHandler actionHandler,
                                  std::unique_ptr<JoystickSource> source, const Text& axisMap,
                                  const Text& buttonMap)
{
    canvas = std::move(actionHandler);
    if (!source)
        return false;

    JoystickCaps caps;
    if (!source->capabilities(caps))
        return false;
    hasForceFeedback = caps.hasForceFeedback;
    axisCount = caps.axisCount;
    buttonCount = caps.buttonCount;
    if (buttonCount <= 0)
        return false;
    // The state record has room for 128 buttons; more cannot be read.
    int buttons = buttonCount < MaxButtons ? buttonCount : MaxButtons;
    buttonCount = buttons;

    buttonActions.assign(static_cast<size_t>(buttons), 0);
    buttonsBefore.assign(static_cast<size_t>(buttons), 0);
    for (int i = 0; i < buttons && i < 12; ++i)
        buttonActions[static_cast<size_t>(i)] = i + 1;
    // Characters beyond the controller's buttons have nothing to map.
    for (int i = 0; i < buttonMap.length() && i < buttons; ++i)
        buttonActions[static_cast<size_t>(i)] = hexDigitValue(buttonMap.at(i));

    povIndex = 0;
    for (int32_t& s : axisSource)
        s = -1;
    for (int i = 0; i < 4 && i < axisMap.length(); ++i) {
        int v = hexDigitValue(axisMap.at(i));
        if (v >= 0)
            axisSource[i] = axisWord(v);
    }
    if (axisMap.length() >= 5) {
        // Only the four hats exist; any other digit leaves the first one.
        int pov = axisMap.at(4) - '0';
        if (pov >= 0 && pov < 4)
            povIndex = pov;
    }

    // One pass over the axis objects: each gets its default assignment, then its range; a
    // range that cannot be set ends the pass, so the axes after it keep no default either.
    int objects = source->axisObjectCount();
    for (int i = 0; i < objects; ++i) {
        JoystickAxisObject axis = source->axisObject(i);
        if (axis.isPosition)
            assignDefaultAxis(axis.type);
        if (!source->setAxisRange(axis.id, -100, 100))
            break;
    }

    if (!source->poll())
        acquireWhileLost(*source);
    for (int32_t& v : axisValue)
        v = 0;
    lastPov = -1;
    device = std::move(source);
    return true;
}

void JoystickDevice::assignDefaultAxis(JoystickAxisType type)
{
    switch (type) {
    case JoystickAxisType::X:
        if (axisSource[0] < 0)
            axisSource[0] = 0;
        break;
    case JoystickAxisType::Y:
        if (axisSource[1] < 0)
            axisSource[1] = 1;
        break;
    case JoystickAxisType::Rz:
        if (axisSource[3] < 0) {
            axisSource[3] = 5;
        } else if (axisSource[2] < 0) {
            // A twist handle belongs on axis 3; what sat there moves to axis 2.
            axisSource[2] = axisSource[3];
            axisSource[3] = 5;
        }
        break;
    case JoystickAxisType::Z:
        assignSecondary(2);
        break;
    case JoystickAxisType::Ry:
        assignSecondary(4);
        break;
    case JoystickAxisType::Rx:
        assignSecondary(3);
        break;
    case JoystickAxisType::Slider:
        assignSecondary(6);
        break;
    case JoystickAxisType::Other:
        break;
    }
}

void JoystickDevice::assignSecondary(int32_t word)
{
    if (axisSource[2] < 0)
        axisSource[2] = word;
    else if (axisSource[3] < 0)
        axisSource[3] = word;
}

bool JoystickDevice::pollJoystick()
{
    if (!device)
        return false;
    if (!device->poll())
        acquireWhileLost(*device);
    JoystickState now;
    if (!device->readState(now))
        return false;
    state = now;

    for (int i = 0; i < 4; ++i) {
        if (axisSource[i] >= 0)
            axisValue[i] = state.word(axisSource[i]);
    }
    // A stick at rest may report -1 instead of 0 on one or both of a pair.
    for (int pair = 0; pair < 4; pair += 2) {
        bool restA = axisValue[pair] == 0 || axisValue[pair] == -1;
        bool restB = axisValue[pair + 1] == 0 || axisValue[pair + 1] == -1;
        if (restA && restB)
            axisValue[pair] = axisValue[pair + 1] = 0;
    }

    // An action may reach far (a button can switch to full screen, which re-creates this
    // object), so every field is settled first and the actions go out last, from copies.
    int32_t actions[MaxButtons + 1];
    int actionCount = 0;
    for (int i = 0; i < buttonCount; ++i) {
        auto b = static_cast<size_t>(i);
        bool down = (state.buttons[i] & 0x80) != 0;
        bool wasDown = (buttonsBefore[b] & 0x80) != 0;
        if (down && !wasDown)
            actions[actionCount++] = buttonActions[b];
        buttonsBefore[b] = state.buttons[i];
    }

    int32_t h = state.word(PovWord + povIndex);
    if (h != lastPov) {
        lastPov = h;
        if (h >= 0) {
            int d = (h < 4500 || h > 31500) ? 0 : h < 13500 ? 1 : h >= 22500 ? 3 : 2;
            actions[actionCount++] = 16 - d;
        }
    }

    JoystickActionHandler handler = canvas;
    for (int i = 0; i < actionCount; ++i) {
        if (handler)
            handler(actions[i]);
    }
    return true;
}
