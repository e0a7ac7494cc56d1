#pragma once

// Powers used by the number formatter and the shape generators.

#include <cstdint>

// 10 to the power n: exact table values for -15 <= n <= 16, the exponential elsewhere.
double pow10(int n);

// a to the power n in 32-bit wrap-around arithmetic. 0 when a is 0 (even for n = 0), 1 for
// n = 0 otherwise. A negative n gives the integer part of the true power: 1 for a = 1, +-1 for
// a = -1, 0 for every other a.
int32_t intPower(int32_t a, int n);
