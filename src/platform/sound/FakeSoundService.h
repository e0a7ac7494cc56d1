#pragma once

// The sound output the tests drive and inspect. Every call on the service and its buffers is
// recorded in order, in the units of the interface: hundredths of a decibel, pan units, samples
// per second (with the frequency factor against the buffer's own rate at hand), milliseconds.
// Nothing is heard and nothing waits. A buffer plays until it is stopped, or until the test
// lets a one-shot play run to its end with `finish`.

#include "platform/sound/SoundService.h"

#include <cstdint>
#include <deque>
#include <vector>

enum class FakeSoundCallKind { Create, Write, Play, Stop, Rewind, Volume, Pan, Frequency, Wait, Destroy };

struct FakeSoundCall {
    FakeSoundCallKind kind;
    int buffer;    // index into `buffers`; -1 for the service's own calls
    int64_t value; // volume, pan, frequency, milliseconds, loop flag (1 or 0), bytes written
    bool operator==(const FakeSoundCall&) const = default;
};

// What one buffer was made with and what it was told last. Outlives the buffer.
struct FakeSoundBufferState {
    SoundFormat format;
    uint32_t size = 0;
    std::vector<uint8_t> content;
    bool playing = false;
    bool looping = false;
    bool destroyed = false;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
    int writes = 0;
    int starts = 0; // plays that started a stopped buffer
    int rewinds = 0;
    // The frequency as a factor of the buffer's own rate.
    double frequencyFactor() const
    {
        return format.samplesPerSecond == 0 ? 0.0 : static_cast<double>(frequency) / format.samplesPerSecond;
    }
};

class FakeSoundService final : public SoundService {
public:
    explicit FakeSoundService(bool usable = true) : usable_(usable) {}

    bool usable() const override { return usable_; }
    std::unique_ptr<SoundBuffer> createBuffer(const SoundFormat& format, uint32_t size) override;
    void wait(int milliseconds) override;

    // A one-shot play of that buffer reaches its end: it stops and starts from the beginning next
    // time. A looping buffer goes on.
    void finish(int buffer);
    // The calls of one kind, in order.
    std::vector<FakeSoundCall> callsOf(FakeSoundCallKind kind) const;

    std::vector<FakeSoundCall> calls;
    std::deque<FakeSoundBufferState> buffers; // in creation order
    bool failCreate = false;                  // createBuffer answers null
    bool failWrite = false;                   // buffers refuse new content

private:
    bool usable_;
};
