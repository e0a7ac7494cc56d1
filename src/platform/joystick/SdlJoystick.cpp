/*
 * Reads a game controller through SDL and converts its axes, hats and buttons to the fixed
 * JoystickState record. Opening a device starts the joystick subsystem on demand, and the
 * resulting object owns the SDL handle until its destructor closes it. poll makes SDL refresh its
 * values and readState copies what the last update left, so poll comes first when fresh input is
 * wanted. Joystick objects must be gone before releaseJoystickSubsystem, since their destructors
 * still pass the handle to SDL.
 */
#include "platform/joystick/SdlJoystick.h"

#include <SDL.h>

#include <cmath>

namespace {

// SDL counts subsystem starts; this flag holds the count taken here to one, so repeated starts and
// releases stay balanced.
bool subsystemStarted = false;

constexpr int StateAxes = 8;
constexpr int StateHats = 4;
constexpr int StateButtons = 128;

// The kind follows from the axis's position alone: index 3 is Rx, 6 and 7 are both sliders, and 8
// onward is Other, with no slot in the state.
JoystickAxisType axisTypeOf(int index)
{
    static const JoystickAxisType order[] = {
        JoystickAxisType::X,  JoystickAxisType::Y,  JoystickAxisType::Z,      JoystickAxisType::Rx,
        JoystickAxisType::Ry, JoystickAxisType::Rz, JoystickAxisType::Slider, JoystickAxisType::Slider,
    };
    return index >= 0 && index < StateAxes ? order[index] : JoystickAxisType::Other;
}

// SDL reports a hat as direction bits, and a diagonal is two of them together, so up plus right is
// 4500.
int32_t hatCentidegrees(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1; // centred, or opposite directions at once
    }
}

class SdlJoystick : public JoystickSource {
public:
    explicit SdlJoystick(SDL_Joystick* joystick) : joystick_(joystick)
    {
        int axes = SDL_JoystickNumAxes(joystick_);
        // SDL returns a negative count on error, which is taken as no axes.
        axisCount_ = axes > 0 ? axes : 0;
        // Gives scale a usable range for an axis before setAxisRange is called on it.
        for (int i = 0; i < StateAxes; ++i) {
            minimum_[i] = -100;
            maximum_[i] = 100;
        }
    }
    ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

    bool capabilities(JoystickCaps& caps) override
    {
        int axes = SDL_JoystickNumAxes(joystick_);
        int buttons = SDL_JoystickNumButtons(joystick_);
        if (axes < 0 || buttons < 0)
            return false;
        caps.axisCount = axes;
        caps.buttonCount = buttons;
        caps.hasForceFeedback = SDL_JoystickHasRumble(joystick_) == SDL_TRUE;
        return true;
    }

    int axisObjectCount() const override { return axisCount_; }

    JoystickAxisObject axisObject(int index) const override
    {
        JoystickAxisObject axis;
        axis.id = index;
        axis.type = axisTypeOf(index);
        axis.isPosition = true;
        return axis;
    }

    bool setAxisRange(int32_t objectId, int32_t minimum, int32_t maximum) override
    {
        // Equal ends are accepted; the axis then reads that one value whatever its position.
        if (objectId < 0 || objectId >= axisCount_ || minimum > maximum)
            return false;
        // An axis from 8 upwards reports success without storing a range, because readState fills
        // only the first eight.
        if (objectId < StateAxes) {
            minimum_[objectId] = minimum;
            maximum_[objectId] = maximum;
        }
        return true;
    }

    bool poll() override
    {
        // This updates every open SDL joystick, not just this one.
        SDL_JoystickUpdate();
        return SDL_JoystickGetAttached(joystick_) == SDL_TRUE;
    }

    JoystickAcquire acquire() override
    {
        // There is no separate claiming step here: acquiring only asks whether the device is still
        // attached, and InputLost is not returned.
        return SDL_JoystickGetAttached(joystick_) == SDL_TRUE ? JoystickAcquire::Ok : JoystickAcquire::Failed;
    }

    bool readState(JoystickState& state) override
    {
        if (SDL_JoystickGetAttached(joystick_) != SDL_TRUE)
            return false;
        // Starts from a blank record, so axes and buttons the controller lacks read 0, missing
        // hats read -1, and the motion words stay 0.
        state = JoystickState{};
        int axes = axisCount_ < StateAxes ? axisCount_ : StateAxes;
        for (int i = 0; i < axes; ++i)
            state.axes[i] = scale(i, SDL_JoystickGetAxis(joystick_, i));
        int hats = SDL_JoystickNumHats(joystick_);
        for (int i = 0; i < hats && i < StateHats; ++i)
            state.pov[i] = hatCentidegrees(SDL_JoystickGetHat(joystick_, i));
        int buttons = SDL_JoystickNumButtons(joystick_);
        for (int i = 0; i < buttons && i < StateButtons; ++i)
            state.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0x00;
        return true;
    }

private:
    // SDL's -32768..32767 onto the axis's range, end to end, rounded: the middle of the range
    // lands on 0 for -100..100, so a stick at rest reads 0.
    int32_t scale(int axis, Sint16 raw) const
    {
        // Worked out in double, as the difference of two 32-bit limits can overflow an int32_t.
        double span = static_cast<double>(maximum_[axis]) - minimum_[axis];
        // For -100..100, raw 0 gives 32768 * 200 / 65535, about 100.002, rounded to 100 and
        // shifted to 0; raw 16384 gives 50. Truncating instead of rounding would make raw -1 read
        // -1.
        double v = minimum_[axis] + std::round((raw + 32768.0) * span / 65535.0);
        return static_cast<int32_t>(v);
    }

    SDL_Joystick* joystick_;
    int axisCount_ = 0;
    int32_t minimum_[StateAxes];
    int32_t maximum_[StateAxes];
};

} // namespace

bool joystickSubsystem()
{
    if (subsystemStarted)
        return true;
    // The joystick subsystem brings up SDL's event subsystem, which would otherwise take over
    // SIGINT and SIGTERM and turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return false;
    // The state is fetched by each poll; queued joystick events would pile up unread.
    SDL_JoystickEventState(SDL_IGNORE);
    // Set only after a successful start, so a failed one is tried again on the next call.
    subsystemStarted = true;
    return true;
}

void releaseJoystickSubsystem()
{
    if (!subsystemStarted)
        return;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    subsystemStarted = false;
}

std::unique_ptr<JoystickSource> openJoystick(int deviceIndex)
{
    if (!joystickSubsystem())
        return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (joystick == nullptr)
        return nullptr;
    return std::make_unique<SdlJoystick>(joystick);
}

std::unique_ptr<JoystickSource> openFirstJoystick()
{
    if (!joystickSubsystem())
        return nullptr;
    SDL_JoystickUpdate(); // notice controllers attached since the last look
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // A device that will not open is passed over, so the result may have an index above 0.
        if (auto joystick = openJoystick(i))
            return joystick;
    }
    return nullptr;
}
