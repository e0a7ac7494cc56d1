#pragma once

// The time sources of the frame clock: a high-resolution counter with its frequency, and a
// millisecond timer for machines without the counter. Behind an interface so that tests can
// drive the clock step by step.

#include <cstdint>

class FrameCounter {
public:
    virtual ~FrameCounter() = default;
    // Counts per second; false when there is no high-resolution counter.
    virtual bool frequency(int64_t& countsPerSecond) = 0;
    virtual int64_t counter() = 0;
    // System time in milliseconds (wraps like any 32-bit millisecond timer).
    virtual uint32_t milliseconds() = 0;
};

// The real sources: std::chrono::steady_clock in nanoseconds and in milliseconds.
class SteadyFrameCounter : public FrameCounter {
public:
    bool frequency(int64_t& countsPerSecond) override;
    int64_t counter() override;
    uint32_t milliseconds() override;
};
