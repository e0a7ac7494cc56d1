/*
 * Reads std::chrono::steady_clock in two forms: raw ticks with their rate, and milliseconds cut to
 * 32 bits.
 */
#include "input/FrameCounter.h"

#include <chrono>

bool SteadyFrameCounter::frequency(int64_t& countsPerSecond)
{
    using Period = std::chrono::steady_clock::period;
    // Period is seconds per tick, so the rate is its inverse: 1/1000 would give 1000.
    countsPerSecond = Period::den / Period::num;
    return countsPerSecond > 0;
}

int64_t SteadyFrameCounter::counter()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

uint32_t SteadyFrameCounter::milliseconds()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}
