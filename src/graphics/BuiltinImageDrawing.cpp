/*
 * Computes the pixels of the built-in images from formulas. Each public function first checks that
 * the image has a buffer and the expected size, since the loops write fixed ranges without further
 * checks. The halos share fillHalo, and the rayed one then recolours its pixels. The icon sheets
 * are cleared and filled cell by cell, while the cloud mixes fixed spots with random numbers.
 * Formulas are arranged so that values fit a byte before they are narrowed.
 */
#include "graphics/BuiltinImageDrawing.h"

#include "foundation/Random.h"
#include "graphics/BuiltinImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double Pi = 3.14159265358979323846;
// With 256 pixels the centre lies between pixels 127 and 128, so no pixel has distance 0 and the
// image is symmetric.
constexpr int DiscSize = 256;
constexpr double DiscCentre = 127.5;

bool hasSize(const BuiltinImage& image, int width, int height)
{
    return image.buffer && image.width == width && image.height == height;
}

// The distance of a disc pixel from the centre, in radii.
double discRadius(int row, int column)
{
    const double u = (column - DiscCentre) / DiscCentre;
    const double v = (row - DiscCentre) / DiscCentre;
    return std::sqrt(u * u + v * v);
}

uint8_t haloAlpha(double r)
{
    if (r > 1.0)
        return 255;
    // Half way out, (0.5 * 0.5) * 256 = 64 gives alpha 191. At r = 0 the formula would give -1,
    // which the max stops from wrapping to 255; the four middle pixels, with r about 0.0055, get
    // 2.
    return uint8_t(std::max(0, 255 - int((1.0 - r) * (1.0 - r) * 256.0)));
}

void fillHalo(BuiltinImage& image)
{
    for (int i = 0; i < DiscSize; ++i)
        for (int j = 0; j < DiscSize; ++j)
            image.setPixel(i, j, 255, 255, 255, haloAlpha(discRadius(i, j)));
}

// Writes a pixel of an icon sheet; x and y inside the cell at (left, top).
struct Cell {
    // A reference, so the copies of a Cell passed to quarterDisc still write to the one sheet.
    BuiltinImage& image;
    int left;
    int top;
    void set(int x, int y, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
    {
        image.setPixel(top + y, left + x, blue, green, red, alpha);
    }
    void white(int x, int y, int alpha) { set(x, y, 255, 255, 255, uint8_t(alpha)); }
};

// Blue of the frame stripes: bit 1 of the sheet row picks the light stripe, two rows each.
uint8_t stripeBlue(int sheetRow) { return (sheetRow & 2) != 0 ? 136 : 48; }

// A quarter disc of a rounded frame corner around (cx, cy) inside the cell.
void quarterDisc(Cell cell, int size, int cx, int cy, int radiusSquared)
{
    // Pixels outside the radius are skipped and keep the cleared, transparent value. The stripe is
    // chosen by sheet row, not cell row, so the pattern does not depend on where the cell starts.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radiusSquared)
                cell.set(x, y, stripeBlue(cell.top + y), 0, 0, 192);
}

} // namespace

void drawHalo(BuiltinImage& image)
{
    if (hasSize(image, DiscSize, DiscSize))
        fillHalo(image);
}

void drawRayedHalo(BuiltinImage& image, int rays)
{
    if (!hasSize(image, DiscSize, DiscSize))
        return;
    // The halo supplies the alpha for the whole image; the code below changes only the three
    // colour bytes.
    fillHalo(image);
    if (rays <= 0)
        return;
    // Zero rays have already returned, so the division by n is safe from zero.
    const int n = std::min(rays, 99);
    const double sector = 2.0 * Pi / n;
    for (int i = 0; i < DiscSize; ++i) {
        for (int j = 0; j < DiscSize; ++j) {
            uint8_t* p = image.pixel(i, j);
            const double y = i - DiscCentre;
            // Counted from right to left, which puts angle 0 on the left of the centre.
            const double x = DiscCentre - j;
            const double d = std::sqrt(x * x + y * y);
            // Must come before the pow below: a negative base with the exponent 1.3 would give
            // NaN.
            if (d > DiscCentre) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            double a = std::atan2(y, x);
            // Moves the angle into the range from -Pi / n up to 2 Pi - Pi / n, so that rounding
            // picks the nearest ray. With 4 rays, -Pi / 2 becomes 3 Pi / 2 and k is 3; the min
            // keeps a rounding error from producing ray n.
            if (a < -Pi / n)
                a += 2.0 * Pi;
            const int k = std::min(int(a / sector + 0.5), n - 1);
            // The pow term is the ray's half width in radians, about 0.54 near the centre and 0 at
            // the rim; s is positive inside the ray and negative beside it.
            const double s = std::min(255.0, (std::pow(DiscCentre - d, 1.3) * 0.001 - std::fabs(a - k * sector)) * 200.0);
            // On a ray's axis the grey runs from about 218 near the centre to 191 at the rim. The
            // largest possible offset, Pi with a single ray, makes s about -628 and the grey 34,
            // so the value never goes negative.
            const uint8_t grey = uint8_t(std::min(255, int((s + 3.0 * 255.0) / 4.0)));
            p[0] = p[1] = p[2] = grey;
        }
    }
}

void drawIconSheetA(BuiltinImage& image)
{
    if (!hasSize(image, 128, 64))
        return;
    // Needed because the shapes leave gaps and a new buffer has undefined pixels.
    image.clear();

    // Rows 0-15: the soft shadow frame, dark blue with the alpha rising away from the outside.
    using Ramp = int (*)(int x, int y);
    // Each ramp runs from 0 to 15, so alpha reaches 12 * 15 = 180. At x = 15 the top-left corner
    // gives min(15, y) = y, the same as the top edge, so the pieces join without a seam.
    static const Ramp shadows[8] = {
        [](int x, int y) { return std::min(x, y); },           // top-left corner
        [](int x, int y) { return std::min(15 - x, y); },      // top-right corner
        [](int x, int y) { return std::min(x, 15 - y); },      // bottom-left corner
        [](int x, int y) { return std::min(15 - x, 15 - y); }, // bottom-right corner
        [](int, int y) { return y; },                          // top edge
        [](int, int y) { return 15 - y; },                     // bottom edge
        [](int x, int) { return x; },                          // left edge
        [](int x, int) { return 15 - x; },                     // right edge
    };
    for (int c = 0; c < 8; ++c) {
        Cell cell{image, 16 * c, 0};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                cell.set(x, y, 48, 0, 0, uint8_t(12 * shadows[c](x, y)));
    }

    // Rows 16-47: the large rounded corners, top-left, top-right, bottom-left, bottom-right.
    quarterDisc({image, 0, 16}, 32, 31, 31, 970);
    quarterDisc({image, 32, 16}, 32, 0, 31, 970);
    quarterDisc({image, 64, 16}, 32, 31, 0, 970);
    quarterDisc({image, 96, 16}, 32, 0, 0, 970);

    // Rows 48-63.
    Cell stripes{image, 0, 48};
    for (int y = 0; y < 16; ++y) {
        // Rows 0 and 1 of every four are dark; the light pairs alternate between 120 (rows 2 and
        // 3) and 136 (rows 6 and 7).
        const uint8_t blue = (y & 2) == 0 ? 48 : (y & 4) != 0 ? 136 : 120;
        for (int x = 0; x < 16; ++x)
            stripes.set(x, y, blue, 0, 0, 192);
    }
    Cell rule{image, 16, 48};
    for (int x = 0; x < 16; ++x) {
        rule.set(x, 7, 160, 32, 32, 192);
        rule.set(x, 8, 208, 64, 64, 192);
        rule.set(x, 9, 160, 32, 32, 192);
    }
    Cell pointer{image, 32, 48};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x + y <= 14; ++x) {
            // The triangle has its right angle at the cell's top left; both legs and the slanted
            // side are black around a white filling.
            const bool outline = x == 0 || y == 0 || x + y == 14;
            const uint8_t grey = outline ? 0 : 255;
            pointer.set(x, y, grey, grey, grey, 255);
        }
    // The limit 230 admits 15 * 15 + 2 * 2 = 229, so the outermost column gets three pixels.
    quarterDisc({image, 64, 48}, 16, 15, 15, 230);
    quarterDisc({image, 80, 48}, 16, 0, 15, 230);
    quarterDisc({image, 96, 48}, 16, 15, 0, 230);
    quarterDisc({image, 112, 48}, 16, 0, 0, 230);
}

void drawIconSheetB(BuiltinImage& image)
{
    if (!hasSize(image, 128, 64))
        return;
    image.clear();

    // Row 0: arrow heads filling their cells; m is how far inside the pixel lies, the outline a
    // fainter 96.
    struct Arrow {
        int left;
        int (*depth)(int x, int y);
        bool (*outline)(int x, int y);
    };
    // The halved coordinate narrows the head by one pixel on each side for every two steps towards
    // the tip. Depth runs up to 15, and 135 + 8 * 15 = 255 just fits the alpha byte.
    static const Arrow arrows[4] = {
        {0, [](int x, int y) { return 15 - x / 2 - std::abs(y - 15); },
         [](int x, int y) { return std::abs(y - 15) == 15 || x == 0; }}, // right
        {32, [](int x, int y) { return y / 2 - std::abs(x - 15); },
         [](int x, int y) { return std::abs(x - 15) == 15 || y == 31; }}, // up
        {64, [](int x, int y) { return 15 - y / 2 - std::abs(x - 15); },
         [](int x, int y) { return std::abs(x - 15) == 15 || y == 0; }}, // down
        {96, [](int x, int y) { return x / 2 - std::abs(y - 15); },
         [](int x, int y) { return std::abs(y - 15) == 15 || x == 31; }}, // left
    };
    for (const Arrow& arrow : arrows) {
        Cell cell{image, arrow.left, 0};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int m = arrow.depth(x, y);
                // A negative depth lies outside the head. Row 31 of the right arrow, for example,
                // has 15 - 0 - 16 = -1 even at the base and stays clear.
                if (m >= 0)
                    cell.white(x, y, arrow.outline(x, y) ? 96 : 135 + 8 * m);
            }
    }

    // Row 32, with p and q the distances from the cell's centre lines.
    auto centreDistance = [](int t) { return t < 16 ? 15 - t : t - 16; };
    Cell disc{image, 0, 32}, plus{image, 32, 32}, square{image, 64, 32};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int p = centreDistance(x), q = centreDistance(y);
            const int d2 = p * p + q * q;
            // Alpha falls from 255 to 255 - 225 / 2 = 143, then stays at 128 in the rim from 226
            // to 256.
            if (d2 <= 256)
                disc.white(x, y, d2 < 226 ? 255 - d2 / 2 : 128);
            if (p <= 4 || q <= 4)
                plus.white(x, y, 255 - 4 * (p + q));
            // Measured from pixel 16, so c reaches 16 only in row 0 and column 0. The square fills
            // its whole cell: 255 up to c = 8, then down to 255 - 5 * 8 = 215.
            const int c = std::max(std::abs(x - 16), std::abs(y - 16));
            square.white(x, y, 255 - 5 * std::max(c - 8, 0));
        }
    }

    // The crosshair pieces, grey with alpha equal to the grey, brightest where the bars would meet.
    auto grey = [&](int row, int column, int g) {
        image.setPixel(row, column, uint8_t(g), uint8_t(g), uint8_t(g), uint8_t(g));
    };
    // Columns 111 and 112 get 251, the ends 131; the rows on either side get a third of that.
    for (int column = 96; column < 128; ++column) {
        const int t = int(std::fabs(111.5 - column) * 8.0);
        grey(33, column, 255 - t);
        grey(32, column, (255 - t) / 3);
        grey(34, column, (255 - t) / 3);
    }
    // Starts at row 35, just below the horizontal piece, so neither overwrites the other. The grey
    // is 255 at row 49 and 143 at both ends.
    for (int row = 35; row < 64; ++row) {
        const int w = 255 - 8 * std::abs(row - 49);
        grey(row, 97, w);
        grey(row, 96, w / 3);
        grey(row, 98, w / 3);
    }
}

void drawCloud(BuiltinImage& image)
{
    if (!hasSize(image, DiscSize, DiscSize))
        return;
    struct Spot {
        double u, v;
    };
    // Blue, green, red: 5/12 from the centre, 120 degrees apart.
    static const Spot spots[3] = {{0.0, 0.416667}, {-0.360833, -0.208333}, {0.360833, -0.208333}};
    static const Spot lumps[4] = {{0.3, 0.3}, {-0.3, 0.3}, {0.3, -0.3}, {-0.3, -0.3}};
    for (int i = 0; i < DiscSize; ++i) {
        for (int j = 0; j < DiscSize; ++j) {
            const double u = (j - DiscCentre) / DiscCentre;
            const double v = (i - DiscCentre) / DiscCentre;
            const double r = std::sqrt(u * u + v * v);
            // Leaving early also keeps 1 - r from going negative under the square root below.
            if (r > 1.0) {
                image.setPixel(i, j, 0, 0, 0, 255);
                continue;
            }
            int lumpiness = int(20.0 * std::sqrt(1.0 - r));
            for (const Spot& lump : lumps) {
                const double delta = std::hypot(u - lump.u, v - lump.v);
                // Each lump's share is truncated by itself, so it adds something only within about
                // 0.42 of its middle.
                if (delta <= 1.0)
                    lumpiness += int(3.0 * (1.0 - delta) * (1.0 - delta));
            }
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                const double delta = std::hypot(u - spots[c].u, v - spots[c].v);
                const double strength = std::max(0.0, 0.5 - delta);
                // A spot adds up to 25 at its middle and nothing from a distance of 0.5 on; the
                // other terms brighten all three channels alike towards the centre, apart from the
                // random part.
                channel[c] = int(random01() * 40.0 + strength * 50.0 + 30.0 * (1.0 - r) + 120.0);
            }
            // The four middle pixels have a lumpiness of 20, so alpha is 255 - 40 / 3 = 242; it
            // rises to 255 at the rim.
            const int alpha = 255 - 2 * lumpiness / 3;
            // These two draws follow the three channel draws; changing the order gives another
            // picture for the same seed. The min keeps the index valid even for a random value of
            // 1.
            const int jittered = std::min(int(random01() * 3.0), 2);
            const int shift = int((random01() - 0.5) * 200.0);
            // A shift of -80 on a channel of 190 would give 270, which the byte cast would wrap to
            // 14; the clamp makes it 255.
            channel[jittered] = std::clamp(channel[jittered] - shift, 0, 255);
            image.setPixel(i, j, uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]), uint8_t(alpha));
        }
    }
}
