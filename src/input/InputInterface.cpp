/*
 * Wraps each opened joystick source in a Controller and counts it, so that the release callback
 * runs only while none is open. openJoystick() raises the count and the wrapper's destructor
 * lowers it through closed(). Whichever of release() and closed() finds the count at zero once
 * release is requested makes the call.
 */
#include "input/InputInterface.h"

// A controller of the interface: the opened one, which tells the interface when it goes.
class InputInterface::Controller final : public JoystickSource {
public:
    Controller(InputInterface& owner, std::unique_ptr<JoystickSource> source)
        : owner_(owner), source_(std::move(source))
    {
    }
    ~Controller() override
    {
        // The source must be gone before closed() runs, since closed() may call release_ at once.
        source_.reset();
        owner_.closed();
    }

    bool capabilities(JoystickCaps& caps) override { return source_->capabilities(caps); }
    int axisObjectCount() const override { return source_->axisObjectCount(); }
    JoystickAxisObject axisObject(int index) const override { return source_->axisObject(index); }
    bool setAxisRange(int32_t objectId, int32_t minimum, int32_t maximum) override
    {
        return source_->setAxisRange(objectId, minimum, maximum);
    }
    bool poll() override { return source_->poll(); }
    JoystickAcquire acquire() override { return source_->acquire(); }
    bool readState(JoystickState& state) override { return source_->readState(state); }

private:
    // A plain reference: the interface must outlive its controllers, whose destructors call it.
    InputInterface& owner_;
    std::unique_ptr<JoystickSource> source_;
};

InputInterface::InputInterface(Opener opener, Release release)
    : opener_(std::move(opener)), release_(std::move(release))
{
}

std::unique_ptr<JoystickSource> InputInterface::openJoystick()
{
    std::unique_ptr<JoystickSource> source = opener_ ? opener_() : nullptr;
    if (!source)
        return nullptr;
    ++open_;
    // Opening starts the subsystem again; it needs a release of its own.
    released_ = false;
    return std::make_unique<Controller>(*this, std::move(source));
}

void InputInterface::release()
{
    releaseRequested_ = true;
    if (open_ == 0 && !released_) {
        released_ = true;
        if (release_)
            release_();
    }
}

void InputInterface::closed()
{
    --open_;
    // With two controllers open at release(), the first to close leaves open_ at 1; the second
    // runs release_.
    if (open_ == 0 && releaseRequested_ && !released_) {
        released_ = true;
        if (release_)
            release_();
    }
}
