/*
 * Keeps the state of the buffers in the service, while the buffer objects handed out hold only an
 * index and a reference to it. Each changing call on a buffer is logged in calls and then applied
 * to its state entry. Entries are not removed, so an index stays valid and a test can inspect a
 * buffer after its destruction.
 */
#include "platform/sound/FakeSoundService.h"

#include <algorithm>

namespace {

// Its destructor also writes to the service, so the service must outlive it.
class FakeSoundBuffer final : public SoundBuffer {
public:
    FakeSoundBuffer(FakeSoundService& service, int index) : service_(service), index_(index) {}
    ~FakeSoundBuffer() override
    {
        state().destroyed = true;
        state().playing = false;
        record(FakeSoundCallKind::Destroy, 0);
    }

    bool write(const uint8_t* data, uint32_t size) override
    {
        // Logged before the checks, so a refused write appears in calls but leaves content and the
        // writes count alone. For a buffer of 1000 bytes, writing 999 is refused.
        record(FakeSoundCallKind::Write, size);
        if (service_.failWrite || data == nullptr || size != state().size)
            return false;
        state().content.assign(data, data + size);
        ++state().writes;
        return true;
    }
    bool play(bool loop) override
    {
        record(FakeSoundCallKind::Play, loop ? 1 : 0);
        state().looping = loop;
        // Playing a buffer that already plays updates the loop flag but is no new start: play,
        // play, stop, play counts two.
        if (!state().playing)
            ++state().starts;
        state().playing = true;
        return true;
    }
    void stop() override
    {
        record(FakeSoundCallKind::Stop, 0);
        state().playing = false;
    }
    bool isPlaying() const override { return service_.buffers[static_cast<size_t>(index_)].playing; }
    void rewind() override
    {
        record(FakeSoundCallKind::Rewind, 0);
        ++state().rewinds;
    }
    void setVolume(int32_t hundredths) override
    {
        record(FakeSoundCallKind::Volume, hundredths);
        state().volume = hundredths;
    }
    void setPan(int32_t pan) override
    {
        record(FakeSoundCallKind::Pan, pan);
        state().pan = pan;
    }
    void setFrequency(uint32_t samplesPerSecond) override
    {
        record(FakeSoundCallKind::Frequency, samplesPerSecond);
        state().frequency = samplesPerSecond;
    }
    uint32_t frequency() const override { return service_.buffers[static_cast<size_t>(index_)].frequency; }

private:
    FakeSoundBufferState& state() { return service_.buffers[static_cast<size_t>(index_)]; }
    void record(FakeSoundCallKind kind, int64_t value) { service_.calls.push_back({kind, index_, value}); }

    FakeSoundService& service_;
    int index_;
};

} // namespace

std::unique_ptr<SoundBuffer> FakeSoundService::createBuffer(const SoundFormat& format, uint32_t size)
{
    if (!usable_ || failCreate)
        return nullptr;
    // The size before the insertion is the new entry's index, so the first buffer gets 0. A
    // refused creation uses up no index and is not logged.
    int index = static_cast<int>(buffers.size());
    FakeSoundBufferState& state = buffers.emplace_back();
    state.format = format;
    state.size = size;
    // Starts at the buffer's own rate, so frequencyFactor is 1 until setFrequency changes it,
    // unless that rate is 0.
    state.frequency = format.samplesPerSecond;
    calls.push_back({FakeSoundCallKind::Create, index, size});
    return std::make_unique<FakeSoundBuffer>(*this, index);
}

void FakeSoundService::wait(int milliseconds)
{
    calls.push_back({FakeSoundCallKind::Wait, -1, milliseconds});
}

void FakeSoundService::finish(int buffer)
{
    // An index without a buffer, negative ones included, makes at throw std::out_of_range.
    FakeSoundBufferState& state = buffers.at(static_cast<size_t>(buffer));
    if (!state.looping)
        state.playing = false;
}

std::vector<FakeSoundCall> FakeSoundService::callsOf(FakeSoundCallKind kind) const
{
    std::vector<FakeSoundCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [kind](const FakeSoundCall& c) { return c.kind == kind; });
    return found;
}
