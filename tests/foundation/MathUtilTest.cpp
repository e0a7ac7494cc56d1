#include "foundation/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

TEST(MathUtil, Pow10)
{
    // Inside the table every power is the exact nearest double, as the literal would be.
    for (int n = -15; n <= 16; ++n) {
        std::string literal = "1e" + std::to_string(n);
        EXPECT_EQ(pow10(n), std::strtod(literal.c_str(), nullptr)) << literal;
    }
    // Outside it the exponential is used: close, but not the exact literal.
    struct Case { int n; double literal; };
    const Case outside[] = {{-16, 1e-16}, {17, 1e17}, {-30, 1e-30}, {300, 1e300}};
    for (const Case& c : outside) {
        EXPECT_EQ(pow10(c.n), std::exp(c.n * 2.302585092994)) << c.n;
        EXPECT_NE(pow10(c.n), c.literal) << c.n;
        EXPECT_NEAR(pow10(c.n) / c.literal, 1.0, 1e-10) << c.n;
    }
}

TEST(MathUtil, IntPower)
{
    struct Case { int32_t a; int n; int32_t result; };
    const Case cases[] = {
        {2, 10, 1024},
        {0, 0, 0},          // zero stays zero, even to the power 0
        {0, 5, 0},
        {5, 0, 1},
        {-3, 0, 1},
        {3, 1, 3},
        {-2, 3, -8},
        {2, 8, 256},        // last of the direct products
        {2, 9, 512},        // first by squaring
        {7, 8, 5764801},
        {3, 13, 1594323},
        {-3, 11, -177147},
        {10, 9, 1000000000},
        {10, 10, 1410065408},  // 10^10 mod 2^32
        {3, 21, 1870418611},   // 10460353203 - 2 * 2^32
        {2, 31, INT32_MIN},
        {2, 32, 0},
        {-1, 9, -1},
        {-1, 10, 1},
        // Negative exponents give the integer part of the true power.
        {2, -1, 0},
        {1, -5, 1},
        {-1, -3, -1},
        {-1, -4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intPower(c.a, c.n), c.result) << c.a << "^" << c.n;
}
