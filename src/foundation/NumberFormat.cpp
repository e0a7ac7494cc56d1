#include "foundation/NumberFormat.h"

#include "foundation/MathUtil.h"

#include <bit>
#include <cmath>

namespace {

char digitChar(int d) { return static_cast<char>('0' + d); }

void appendDigits(Text& t, uint32_t n, uint32_t base)
{
    static const char digits[] = "0123456789abcdef";
    char buffer[32];
    int count = 0;
    do {
        buffer[count++] = digits[n % base];
        n /= base;
    } while (n != 0);
    while (count > 0)
        t.appendRaw(buffer[--count]);
    t.terminate();
}

// Scales a positive x by 10^-e. Below the normal range 10^-e itself overflows, so the factor is
// applied in two steps there.
double scaleByPowerOfTen(double x, int e)
{
    if (-e > 300)
        return x * pow10(300) * pow10(-e - 300);
    return x * pow10(-e);
}

} // namespace

void appendInt(Text& t, int32_t n)
{
    if (n < 0) {
        t.appendRaw('-');
        appendDigits(t, 0u - static_cast<uint32_t>(n), 10);
        return;
    }
    appendDigits(t, static_cast<uint32_t>(n), 10);
}

void appendUnsigned(Text& t, uint32_t n) { appendDigits(t, n, 10); }

void appendHex(Text& t, uint32_t n) { appendDigits(t, n, 16); }

void appendVisibleChar(Text& t, char c)
{
    if (CharClass::has(c, CharClass::Printable)) {
        t.append(c);
        return;
    }
    t.append("[hex ");
    appendHex(t, static_cast<uint8_t>(c));
    t.append(']');
}

void appendReal(Text& t, double x, int p, bool grouping)
{
    if (std::bit_cast<uint64_t>(x) == 0) {
        t.append('0');
        return;
    }
    if (std::signbit(x)) {
        t.appendRaw('-');
        x = -x;
    }
    if (!std::isfinite(x)) {
        t.append(std::isnan(x) ? "nan" : "inf");
        return;
    }

    // Scientific notation: the mantissa is formatted like any number, the exponent follows.
    bool scientific = p < 0;
    int e = 0;
    if (scientific) {
        if (x != 0.0) { // -0 has no logarithm; it keeps the exponent 0
            e = static_cast<int>(std::trunc(std::log10(x)));
            if (x < 1.0)
                --e;
            x = scaleByPowerOfTen(x, e);
        }
        p = -p - 1;
    }

    double whole;
    double fraction = std::modf(x, &whole);

    if (p == 0) {
        if (fraction >= 0.5)
            whole += 1.0;
    } else if (p > 0 && fraction != 0.0) {
        // The extra half unit keeps the truncating digit extraction below from losing the last
        // digit to a representation error.
        fraction = (std::floor(fraction * pow10(p) + 0.5) + 0.5) * pow10(-p);
        if (fraction >= 1.0) {
            fraction -= 1.0;
            whole += 1.0;
        }
    }

    if (whole == 0.0) {
        t.appendRaw('0');
    } else {
        int n = static_cast<int>(std::trunc(std::log10(whole))) + 1;
        int group = n % 3 == 0 ? 3 : n % 3;
        for (int i = n - 1; i >= 0; --i) {
            int d = static_cast<int>(std::trunc(whole * pow10(-i)));
            // The full d is taken off, a carried ten included: taking off only what is left
            // after the carried '1' would leave ten units of this place behind and spoil every
            // later digit.
            whole -= d * pow10(i);
            if (whole < 0.0)
                whole = 0.0;
            if (d >= 10) { // the logarithm came out just below a power of ten
                t.appendRaw('1');
                d -= 10;
            }
            t.appendRaw(digitChar(d));
            if (grouping && --group == 0 && i != 0) {
                t.appendRaw('.');
                group = 3;
            }
        }
    }

    if (p >= 1 && fraction > 1e-8) {
        t.appendRaw(',');
        for (; p > 1; --p) {
            fraction = fraction * 10.0 + 1e-15;
            int d = static_cast<int>(fraction);
            t.appendRaw(digitChar(d));
            fraction -= d;
            if (fraction <= 1e-8)
                break;
        }
        t.appendRaw(digitChar(static_cast<int>(fraction * 10.0)));
        t.terminate();
        while (t.last() == '0')
            t.removeLast(1);
        if (t.last() == ',')
            t.removeLast(1);
    }

    if (scientific) {
        t.appendRaw('e');
        appendInt(t, e);
    }
    t.terminate();
}

void appendMagnitude(Text& t, double x, int precision)
{
    // The factors are single-precision constants, as the tables were always printed with them.
    if (x < 1e6) {
        appendReal(t, x, 1, true);
    } else if (x < 1e9) {
        appendReal(t, x * static_cast<double>(1e-6f), precision, false);
        t.append(" Mio.");
    } else if (x < 1e12) {
        appendReal(t, x * static_cast<double>(1e-9f), precision, false);
        t.append(" Mrd.");
    } else if (x < 1e15) {
        appendReal(t, x * static_cast<double>(1e-12f), precision, false);
        t.append(" Bio.");
    } else {
        appendReal(t, x, -precision - 1, false);
        t.append(' ');
    }
}

void appendLightYears(Text& t, double x)
{
    appendMagnitude(t, x, 3);
    t.append(" LJ");
}

void appendDays(Text& t, double days)
{
    if (days < 730.4844) {
        appendReal(t, days, 2, false);
        t.append(" d");
    } else {
        appendReal(t, days * 0.002737909255830788, 2, true); // years of 365.2422 days
        t.append(" a");
    }
}

void appendSmall(Text& t, double x)
{
    if (x >= 0.01)
        appendReal(t, x, 3, false);
    else
        appendReal(t, x, -3, false);
}

void appendPosition(Text& t, const Vec3& v)
{
    // Formatted in German notation with '.' between the components, then decimal marks and
    // separators exchanged. Only the position's own characters are exchanged: what the text
    // held before keeps its punctuation.
    Text position;
    appendReal(position, v.x, 5, false);
    position.append('.');
    appendReal(position, v.y, 5, false);
    position.append('.');
    appendReal(position, v.z, 5, false);
    position.swapChars('.', ',');
    t.append(position);
}
