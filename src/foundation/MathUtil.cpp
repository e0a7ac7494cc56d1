/*
 * Both powers treat small exponents separately: pow10 by table lookup, intPower by a plain loop.
 */
#include "foundation/MathUtil.h"

#include <cmath>

namespace {

constexpr double powersOfTen[] = {
    1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
    1e15,  1e16,
};
constexpr int smallestTabled = -15;
constexpr int largestTabled = 16;

} // namespace

double pow10(int n)
{
    if (n >= smallestTabled && n <= largestTabled)
        return powersOfTen[n - smallestTabled];
    // The constant is a rounded ln 10, so results out here are approximate.
    return std::exp(n * 2.302585092994);
}

int32_t intPower(int32_t a, int n)
{
    // Tested before n, which makes 0 to the power 0 give 0.
    if (a == 0)
        return 0;
    if (n == 0)
        return 1;
    if (n < 0) {
        if (a == 1)
            return 1;
        if (a == -1)
            return (n % 2 == 0) ? 1 : -1;
        return 0;
    }
    // Unsigned arithmetic wraps around by definition; the result is the same bit pattern.
    auto base = static_cast<uint32_t>(a);
    uint32_t result = base;
    if (n <= 8) {
        for (int i = 1; i < n; ++i)
            result *= base;
        return static_cast<int32_t>(result);
    }
    result = 1;
    auto e = static_cast<unsigned>(n);
    // Square and multiply: for n = 10, binary 1010, the result collects base^2 and base^8.
    while (e != 0) {
        if (e & 1u)
            result *= base;
        base *= base;
        e >>= 1;
    }
    return static_cast<int32_t>(result);
}
