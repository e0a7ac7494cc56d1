#include "foundation/Random.h"

#include <bit>

namespace {

// Process-wide state; the program has one thread.
uint32_t intState = 1;
uint32_t floatState = 0;

} // namespace

int nextInt()
{
    intState = intState * 214013u + 2531011u;
    return static_cast<int>((intState >> 16) & 0x7FFFu);
}

void seedInt(uint32_t value) { intState = value; }

void seedRandom(uint32_t timeMs)
{
    seedInt(timeMs + 13u * (timeMs >> 16));
    floatState = static_cast<uint32_t>(nextInt());
}

float random01()
{
    floatState = (static_cast<uint32_t>(nextInt()) + floatState) * 0x544E446Fu - 0x57D83266u;
    // Exponent of 0.5 and 23 mantissa bits shuffled from the state: a float in [0.5, 1).
    uint32_t bits = 0x3F000000u | (floatState & 0x7Fu) << 16 | ((floatState >> 8) & 0xFFu) << 8
        | ((floatState >> 16) & 0xFFu);
    float half = std::bit_cast<float>(bits);
    return 2.0f * (half - 0.5f);
}
