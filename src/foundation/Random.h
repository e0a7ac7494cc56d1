#pragma once

// The program's own random numbers: one process-wide integer generator and the uniform float
// generator built on it. The sequences are fixed by the seed, so decorations and tours can be
// reproduced.

#include <cstdint>

// The integer generator: 0 ... 32767.
int nextInt();
void seedInt(uint32_t value);

// Seeds both generators from the system time in milliseconds; called once at start-up.
void seedRandom(uint32_t timeMs);

// Uniform in [0, 1); never 1.
float random01();
