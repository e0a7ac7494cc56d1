#include "support/BuiltinTextureCheck.h"

#include "foundation/Random.h"
#include "graphics/BuiltinImage.h"
#include "graphics/BuiltinImageDrawing.h"
#include "graphics/BuiltinImages.h"
#include "graphics/SpriteRects.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/QtTextureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The images are turned into textures as the desktop turns them.
const QtTextureFiles pictures;

constexpr double Pi = 3.14159265358979323846;

double discRadius(int row, int column) { return std::hypot((column - 127.5) / 127.5, (row - 127.5) / 127.5); }

std::vector<uint8_t> pixelBytes(const BuiltinImage& image)
{
    return {image.buffer.get() + BuiltinImage::HeaderBytes, image.buffer.get() + image.byteSize};
}

// 0xAARRGGBB from (blue, green, red, alpha) as the pixel rules give them.
constexpr uint32_t bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

std::string hex(uint32_t v)
{
    char s[16];
    std::snprintf(s, sizeof s, "%08X", v);
    return s;
}

} // namespace

TEST(BuiltinImage, HeaderAndRowLayout)
{
    struct Case {
        int width, height;
        bool alpha;
        int rowBytes;
    };
    const Case cases[] = {{256, 256, true, 1024}, {128, 64, true, 512}, {5, 3, false, 16}, {4, 2, false, 12}, {1, 1, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        BuiltinImage image(c.width, c.height, c.alpha);
        EXPECT_EQ(image.rowBytes, c.rowBytes);
        EXPECT_EQ(image.byteSize, c.rowBytes * c.height + 18);
        const uint8_t want[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  uint8_t(c.width), uint8_t(c.width >> 8), uint8_t(c.height), uint8_t(c.height >> 8),
                                  uint8_t(c.alpha ? 32 : 24), 0x28};
        EXPECT_EQ(std::memcmp(image.buffer.get(), want, 18), 0);
        std::memset(image.buffer.get() + 18, 0xAB, size_t(image.byteSize - 18));
        image.clear();
        EXPECT_EQ(pixelBytes(image), std::vector<uint8_t>(size_t(image.byteSize - 18), 0));
        EXPECT_EQ(std::memcmp(image.buffer.get(), want, 18), 0);
    }
    BuiltinImage rgb(5, 3, false);
    rgb.setPixel(2, 4, 1, 2, 3, 4);
    EXPECT_EQ(rgb.argb(2, 4), 0xFF030201u);
    EXPECT_EQ(rgb.pixel(2, 4) - rgb.buffer.get(), 18 + 2 * 16 + 4 * 3);
}

TEST(BuiltinImage, HaloFadesFromAnOpaqueCentreToNothingAtTheRim)
{
    BuiltinImage halo(256, 256, true);
    drawHalo(halo);
    struct Case {
        int row, column;
        uint32_t alpha;
    };
    const Case cases[] = {
        {127, 127, 2}, {127, 128, 2}, {128, 127, 2}, {128, 128, 2}, // r = 0.0055: 255 - trunc(0.989 * 256)
        {127, 63, 193},                                              // r = 0.5059
        {40, 200, 252},                                              // r = 0.8912
        {8, 127, 254},                                               // r = 0.93726, just short of the last step
        {127, 1, 255},                                               // r = 0.99216
        {127, 0, 255}, {0, 127, 255}, {0, 0, 255},                   // outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(halo.argb(c.row, c.column), bgra(255, 255, 255, c.alpha)) << c.row << ", " << c.column;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) {
            const double r = discRadius(i, j);
            const uint32_t p = halo.argb(i, j);
            ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << i << ", " << j;
            if (r > 1.0 - 1.0 / 16.0) {
                ASSERT_EQ(p >> 24, 255u) << i << ", " << j;
            }
            // Alpha never falls going outwards along a row.
            if (j > 128) {
                ASSERT_GE(p >> 24, halo.argb(i, j - 1) >> 24) << i << ", " << j;
            }
        }
}

TEST(BuiltinImage, RayedHaloWithoutRaysIsTheHalo)
{
    BuiltinImage halo(256, 256, true), rayed(256, 256, true);
    drawHalo(halo);
    drawRayedHalo(rayed, 0);
    EXPECT_EQ(pixelBytes(rayed), pixelBytes(halo));
}

// Around a circle the grey rises to a peak n times; the halo's alpha stays; outside the disc the
// colour is black.
TEST(BuiltinImage, RayedHaloHasItsRays)
{
    BuiltinImage halo(256, 256, true);
    drawHalo(halo);
    for (int n : {1, 2, 7, 21, 60, 99}) {
        SCOPED_TRACE("rays " + std::to_string(n));
        BuiltinImage rayed(256, 256, true);
        drawRayedHalo(rayed, n);
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) {
                const uint32_t p = rayed.argb(i, j);
                ASSERT_EQ(p >> 24, halo.argb(i, j) >> 24);
                const uint32_t grey = p & 0xFF;
                ASSERT_EQ(grey, (p >> 8) & 0xFF);
                ASSERT_EQ(grey, (p >> 16) & 0xFF);
                if (std::hypot(127.5 - j, i - 127.5) > 127.5) {
                    ASSERT_EQ(grey, 0u) << i << ", " << j;
                }
            }

        // Each ray is brighter than the middle between it and the next; between two rays the grey
        // differs by 50 pi / n levels, so only up to about 20 rays the runs can be counted.
        auto greyAt = [&](double a, double d) {
            const int j = int(std::lround(127.5 - d * std::cos(a)));
            const int i = int(std::lround(127.5 + d * std::sin(a)));
            return rayed.argb(i, j) & 0xFF;
        };
        for (int k = 0; k < n; ++k)
            EXPECT_GT(greyAt(2 * Pi * k / n, 110), greyAt(2 * Pi * (k + 0.5) / n, 110)) << "ray " << k;
        if (n > 21)
            continue;

        // Bright runs along a circle of 100 pixels, with the threshold halfway between a ray's
        // grey and the grey halfway between two rays at that distance.
        const double d = 100.0;
        const double s = std::pow(127.5 - d, 1.3) * 0.001;
        const double peak = (s * 200 + 765) / 4, valley = ((s - Pi / n) * 200 + 765) / 4;
        const double threshold = (peak + valley) / 2;
        // Starting halfway between two rays, so the walk starts in the dark.
        int runs = 0;
        bool bright = false;
        const int samples = 4000;
        for (int k = 0; k < samples; ++k) {
            const double a = Pi / n + 2 * Pi * k / samples;
            const int j = int(std::lround(127.5 - d * std::cos(a)));
            const int i = int(std::lround(127.5 + d * std::sin(a)));
            const bool now = (rayed.argb(i, j) & 0xFF) > threshold;
            runs += now && !bright;
            bright = now;
        }
        EXPECT_EQ(runs, n);
    }
}

// One ray points at angle 0, to the left of the centre: there the grey is brighter than to the
// right, where the single sector ends.
TEST(BuiltinImage, SingleRayPointsLeft)
{
    BuiltinImage rayed(256, 256, true);
    drawRayedHalo(rayed, 1);
    for (int j = 10; j < 118; ++j)
        EXPECT_GT(rayed.argb(127, j) & 0xFF, rayed.argb(127, 255 - j) & 0xFF) << j;
    EXPECT_GT(rayed.argb(127, 20) & 0xFF, rayed.argb(20, 127) & 0xFF);
}

namespace {

struct Probe {
    int row, column;
    uint32_t colour;
};

struct Shape {
    const char* name;
    Rect cell;
    std::function<bool(int x, int y)> inside; // cell coordinates
};

// Every pixel of the sheet outside the shapes is transparent black, every pixel inside one has
// some alpha or colour.
void expectOnlyShapesDrawn(const BuiltinImage& sheet, const std::vector<Shape>& shapes)
{
    for (int row = 0; row < sheet.height; ++row)
        for (int column = 0; column < sheet.width; ++column) {
            const Shape* owner = nullptr;
            for (const Shape& s : shapes)
                if (column >= s.cell.left && column < s.cell.right && row >= s.cell.top && row < s.cell.bottom &&
                    s.inside(column - s.cell.left, row - s.cell.top))
                    owner = &s;
            const uint32_t p = sheet.argb(row, column);
            if (owner == nullptr) {
                ASSERT_EQ(p, 0u) << "row " << row << ", column " << column;
            } else {
                ASSERT_NE(p, 0u) << owner->name << ": row " << row << ", column " << column;
            }
        }
}

} // namespace

TEST(BuiltinImage, IconSheetAFrames)
{
    BuiltinImage sheet(128, 64, true);
    std::memset(sheet.buffer.get() + 18, 0x5A, size_t(sheet.byteSize - 18)); // cleared first
    drawIconSheetA(sheet);
    const Probe probes[] = {
        {9, 5, bgra(48, 0, 0, 60)},      // shadow top-left: 12 * min(x, y)
        {14, 51, bgra(48, 0, 0, 12)},    // shadow bottom-right: 12 * min(15 - x, 15 - y)
        {2, 29, bgra(48, 0, 0, 24)},     // shadow top-right: 12 * min(15 - x, y)
        {13, 36, bgra(48, 0, 0, 24)},    // shadow bottom-left: 12 * min(x, 15 - y)
        {7, 70, bgra(48, 0, 0, 84)},     // top edge: 12 * y
        {4, 90, bgra(48, 0, 0, 132)},    // bottom edge: 12 * (15 - y)
        {4, 99, bgra(48, 0, 0, 36)},     // left edge: 12 * x
        {3, 127, bgra(48, 0, 0, 0)},     // right edge at its outside
        {47, 31, bgra(136, 0, 0, 192)},  // large top-left corner, row 47 has bit 1 set
        {16, 31, bgra(48, 0, 0, 192)},   // row 16: bit 1 clear
        {18, 31, bgra(136, 0, 0, 192)},  // row 18
        {16, 0, 0},                      // outside the quarter disc
        {47, 32, bgra(136, 0, 0, 192)},  // large top-right corner at its centre
        {16, 95, bgra(48, 0, 0, 192)},   // large bottom-left corner at its centre (31, 0)
        {16, 96, bgra(48, 0, 0, 192)},   // large bottom-right corner at its centre (0, 0)
        {48, 3, bgra(48, 0, 0, 192)},    // stripes: y 0
        {50, 3, bgra(120, 0, 0, 192)},   // y 2: bit 1 set, bit 2 clear
        {54, 3, bgra(136, 0, 0, 192)},   // y 6: bits 1 and 2 set
        {52, 3, bgra(48, 0, 0, 192)},    // y 4: bit 1 clear
        {55, 20, bgra(160, 32, 32, 192)}, // rule y 7
        {56, 20, bgra(208, 64, 64, 192)}, // rule y 8
        {57, 20, bgra(160, 32, 32, 192)}, // rule y 9
        {54, 20, 0},
        {53, 32, bgra(0, 0, 0, 255)},     // pointer outline x = 0
        {51, 35, bgra(255, 255, 255, 255)}, // pointer inside
        {55, 39, bgra(0, 0, 0, 255)},     // x + y = 14
        {55, 40, 0},                      // x + y = 15
        {63, 79, bgra(136, 0, 0, 192)},   // small top-left corner at its centre (15, 15)
        {48, 64, 0},                      // and outside it
        {63, 80, bgra(136, 0, 0, 192)},   // small top-right corner at (0, 15)
    };
    for (const Probe& p : probes)
        EXPECT_EQ(hex(sheet.argb(p.row, p.column)), hex(p.colour)) << "row " << p.row << ", column " << p.column;

    auto disc = [](int cx, int cy, int r2) {
        return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2; };
    };
    std::vector<Shape> shapes = {
        // The shadow band is all drawn, even where its alpha is 0 (dark blue, fully transparent).
        {"shadow", {0, 0, 128, 16}, [](int, int) { return true; }},
        {"large top-left", {0, 16, 32, 48}, disc(31, 31, 970)},
        {"large top-right", {32, 16, 64, 48}, disc(0, 31, 970)},
        {"large bottom-left", {64, 16, 96, 48}, disc(31, 0, 970)},
        {"large bottom-right", {96, 16, 128, 48}, disc(0, 0, 970)},
        {"stripes", {0, 48, 16, 64}, [](int, int) { return true; }},
        {"rule", {16, 48, 32, 64}, [](int, int y) { return y >= 7 && y <= 9; }},
        {"pointer", {32, 48, 48, 64}, [](int x, int y) { return x + y <= 14; }},
        {"small top-left", {64, 48, 80, 64}, disc(15, 15, 230)},
        {"small top-right", {80, 48, 96, 64}, disc(0, 15, 230)},
        {"small bottom-left", {96, 48, 112, 64}, disc(15, 0, 230)},
        {"small bottom-right", {112, 48, 128, 64}, disc(0, 0, 230)},
    };
    expectOnlyShapesDrawn(sheet, shapes);
}

TEST(BuiltinImage, IconSheetBControls)
{
    BuiltinImage sheet(128, 64, true);
    std::memset(sheet.buffer.get() + 18, 0x5A, size_t(sheet.byteSize - 18));
    drawIconSheetB(sheet);
    auto white = [](uint32_t a) { return bgra(255, 255, 255, a); };
    auto grey = [](uint32_t g) { return bgra(g, g, g, g); };
    const Probe probes[] = {
        {15, 0, white(96)},   // right arrow: outline at x = 0
        {15, 2, white(247)},  // m = 14
        {15, 30, white(135)}, // the tip, m = 0
        {14, 30, 0},
        {31, 47, white(96)},  // up arrow: outline at y = 31
        {30, 47, white(255)}, // m = 15
        {0, 47, white(135)},  // the tip
        {0, 46, 0},
        {0, 79, white(96)},   // down arrow: outline at y = 0
        {1, 79, white(255)},
        {15, 127, white(96)}, // left arrow: outline at x = 31
        {15, 125, white(247)},
        {47, 15, white(255)}, // disc centre
        {47, 0, white(143)},  // p 15, q 0: 225 < 226
        {46, 0, white(128)},  // p 15, q 1: the rim
        {32, 0, 0},
        {32, 47, white(195)}, // plus: p 0, q 15
        {32, 43, white(179)}, // p 4, q 15
        {42, 42, 0},          // p 5, q 5
        {48, 80, white(255)}, // square centre
        {32, 64, white(215)}, // corner: c = 16
        {63, 95, white(220)}, // c = 15
        {33, 111, grey(251)}, // crosshair bar centre row
        {32, 111, grey(83)},
        {34, 112, grey(83)},
        {33, 96, grey(131)},
        {33, 127, grey(131)},
        {49, 97, grey(255)},
        {49, 96, grey(85)},
        {49, 98, grey(85)},
        {35, 97, grey(143)},
        {63, 97, grey(143)},
        {40, 99, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(hex(sheet.argb(p.row, p.column)), hex(p.colour)) << "row " << p.row << ", column " << p.column;

    auto centre = [](int t) { return t < 16 ? 15 - t : t - 16; };
    std::vector<Shape> shapes = {
        {"right", {0, 0, 32, 32}, [](int x, int y) { return 15 - x / 2 - std::abs(y - 15) >= 0; }},
        {"up", {32, 0, 64, 32}, [](int x, int y) { return y / 2 - std::abs(x - 15) >= 0; }},
        {"down", {64, 0, 96, 32}, [](int x, int y) { return 15 - y / 2 - std::abs(x - 15) >= 0; }},
        {"left", {96, 0, 128, 32}, [](int x, int y) { return x / 2 - std::abs(y - 15) >= 0; }},
        {"disc", {0, 32, 32, 64}, [=](int x, int y) { return centre(x) * centre(x) + centre(y) * centre(y) <= 256; }},
        {"plus", {32, 32, 64, 64}, [=](int x, int y) { return centre(x) <= 4 || centre(y) <= 4; }},
        {"square", {64, 32, 96, 64}, [](int, int) { return true; }},
        {"horizontal bar", {96, 32, 128, 35}, [](int, int) { return true; }},
        {"vertical bar", {96, 35, 99, 64}, [](int, int) { return true; }},
    };
    expectOnlyShapesDrawn(sheet, shapes);
}

TEST(BuiltinImage, SpriteRectanglesLieInTheirSheetsOnDrawnPixels)
{
    BuiltinImages images;
    images.prepare(21);
    struct Case {
        const char* name;
        Rect rect;
        const BuiltinImage& sheet;
    };
    const Case cases[] = {
        {"shadowTopLeft", shadowTopLeft, images.iconImageA},     {"shadowTopRight", shadowTopRight, images.iconImageA},
        {"shadowBottomLeft", shadowBottomLeft, images.iconImageA}, {"shadowBottomRight", shadowBottomRight, images.iconImageA},
        {"shadowTop", shadowTop, images.iconImageA},             {"shadowBottom", shadowBottom, images.iconImageA},
        {"shadowLeft", shadowLeft, images.iconImageA},           {"shadowRight", shadowRight, images.iconImageA},
        {"roundTopLeft", roundTopLeft, images.iconImageA},       {"roundBottomLeft", roundBottomLeft, images.iconImageA},
        {"roundBottomRight", roundBottomRight, images.iconImageA}, {"roundFill", roundFill, images.iconImageA},
        {"stripeFill", stripeFill, images.iconImageA},           {"ruleTile", ruleTile, images.iconImageA},
        {"pointerTile", pointerTile, images.iconImageA},         {"smallTopLeft", smallTopLeft, images.iconImageA},
        {"smallTopRight", smallTopRight, images.iconImageA},     {"smallBottomLeft", smallBottomLeft, images.iconImageA},
        {"smallBottomRight", smallBottomRight, images.iconImageA}, {"arrowRight", arrowRight, images.iconImageB},
        {"arrowUp", arrowUp, images.iconImageB},                 {"arrowDown", arrowDown, images.iconImageB},
        {"discTile", discTile, images.iconImageB},               {"plusTile", plusTile, images.iconImageB},
        {"squareTile", squareTile, images.iconImageB},           {"crossUp", crossUp, images.iconImageB},
        {"crossDown", crossDown, images.iconImageB},             {"crossLeft", crossLeft, images.iconImageB},
        {"crossRight", crossRight, images.iconImageB},
    };
    EXPECT_EQ(std::size(cases), 29u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.rect.left >= 0 && c.rect.top >= 0 && c.rect.right <= c.sheet.width &&
                    c.rect.bottom <= c.sheet.height && c.rect.width() > 0 && c.rect.height() > 0);
        int drawn = 0;
        for (int row = c.rect.top; row < c.rect.bottom; ++row)
            for (int column = c.rect.left; column < c.rect.right; ++column)
                drawn += (c.sheet.argb(row, column) >> 24) != 0;
        EXPECT_GE(drawn, 3 * std::min(c.rect.width(), c.rect.height()));
    }
    // The striped inside of the large corner is all disc.
    for (int row = roundFill.top; row < roundFill.bottom; ++row)
        for (int column = roundFill.left; column < roundFill.right; ++column)
            EXPECT_EQ(images.iconImageA.argb(row, column) >> 24, 192u);
    // The crosshair arms are bright at the end next to the point and have the lengths the
    // stretching assumes.
    const BuiltinImage& b = images.iconImageB;
    auto alpha = [&](int row, int column) { return b.argb(row, column) >> 24; };
    EXPECT_EQ(crossUp.height(), 14);
    EXPECT_EQ(crossDown.height(), 14);
    EXPECT_EQ(crossLeft.width(), 15);
    EXPECT_EQ(crossRight.width(), 15);
    EXPECT_GT(alpha(crossUp.bottom - 1, 97), alpha(crossUp.top, 97));
    EXPECT_GT(alpha(crossDown.top, 97), alpha(crossDown.bottom - 1, 97));
    EXPECT_GT(alpha(33, crossLeft.right - 1), alpha(33, crossLeft.left));
    EXPECT_GT(alpha(33, crossRight.left), alpha(33, crossRight.right - 1));
}

namespace {

// The pixels of the disc, in the order they are drawn.
int insidePixels()
{
    int count = 0;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            count += discRadius(i, j) <= 1.0;
    return count;
}

} // namespace

TEST(BuiltinImage, CloudFromAFixedSeed)
{
    BuiltinImage cloud(256, 256, true);
    seedRandom(20261218);
    drawCloud(cloud);
    const float next = random01();

    // Five random numbers per disc pixel, none outside.
    seedRandom(20261218);
    const int inside = insidePixels();
    for (int k = 0; k < 5 * inside; ++k)
        random01();
    EXPECT_EQ(random01(), next);

    // The first disc pixel (row 1, column 112) from the first five numbers: blue, green, red,
    // then the channel jittered and by how much.
    seedRandom(20261218);
    float rho[5];
    for (float& x : rho)
        x = random01();
    {
        const double u = (112 - 127.5) / 127.5, v = (1 - 127.5) / 127.5, r = std::hypot(u, v);
        ASSERT_LE(r, 1.0);
        const double spots[3][2] = {{0, 0.416667}, {-0.360833, -0.208333}, {0.360833, -0.208333}};
        int channel[3];
        for (int c = 0; c < 3; ++c) {
            const double strength = std::max(0.0, 0.5 - std::hypot(u - spots[c][0], v - spots[c][1]));
            channel[c] = int(rho[c] * 40.0 + strength * 50.0 + 30.0 * (1 - r) + 120.0);
        }
        const int jittered = std::min(int(rho[3] * 3.0), 2);
        channel[jittered] = std::clamp(channel[jittered] - int((rho[4] - 0.5) * 200.0), 0, 255);
        EXPECT_EQ(hex(cloud.argb(1, 112)), hex(bgra(uint32_t(channel[0]), uint32_t(channel[1]), uint32_t(channel[2]), 255)));
        EXPECT_EQ(cloud.argb(1, 111), 0xFF000000u); // outside, drawn before it
    }

    // Alpha follows the place only: 255 - trunc(2 L / 3) with the lumpiness L.
    struct Case {
        int row, column;
        uint32_t alpha;
    };
    const Case alphas[] = {{127, 127, 242}, {90, 90, 244}, {200, 60, 249}, {127, 5, 253}, {1, 112, 255}};
    for (const Case& c : alphas)
        EXPECT_EQ(cloud.argb(c.row, c.column) >> 24, c.alpha) << c.row << ", " << c.column;

    // Outside the disc opaque black in the file, which the viewer's blending shows as nothing;
    // inside, only the jittered channel may leave 120 ... 214.
    double blueSpot[3] = {}, redSpot[3] = {};
    int blueCount = 0, redCount = 0;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) {
            const uint32_t p = cloud.argb(i, j);
            const double u = (j - 127.5) / 127.5, v = (i - 127.5) / 127.5;
            if (std::hypot(u, v) > 1.0) {
                ASSERT_EQ(p, 0xFF000000u) << i << ", " << j;
                continue;
            }
            const int c[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
            int away = 0;
            for (int k : c)
                away += k < 120 || k > 214;
            ASSERT_LE(away, 1) << i << ", " << j;
            if (std::hypot(u, v - 0.416667) < 0.1) {
                ++blueCount;
                for (int k = 0; k < 3; ++k)
                    blueSpot[k] += c[k];
            }
            if (std::hypot(u - 0.360833, v + 0.208333) < 0.1) {
                ++redCount;
                for (int k = 0; k < 3; ++k)
                    redSpot[k] += c[k];
            }
        }
    // The spots tint the grey: near the blue spot blue leads, near the red one red.
    ASSERT_GT(blueCount, 100);
    ASSERT_GT(redCount, 100);
    EXPECT_GT(blueSpot[0] / blueCount, blueSpot[2] / blueCount + 10);
    EXPECT_GT(blueSpot[0] / blueCount, blueSpot[1] / blueCount + 10);
    EXPECT_GT(redSpot[2] / redCount, redSpot[0] / redCount + 10);

    // Another seed, another cloud; the same seed, the same one.
    BuiltinImage again(256, 256, true), other(256, 256, true);
    seedRandom(20261218);
    drawCloud(again);
    seedRandom(7);
    drawCloud(other);
    EXPECT_EQ(pixelBytes(again), pixelBytes(cloud));
    EXPECT_NE(pixelBytes(other), pixelBytes(cloud));
}

// The set draws its images in order; only the cloud takes random numbers, so it is the cloud a
// freshly seeded generator gives; the rayed halo follows the ray count.
TEST(BuiltinImages, PrepareDrawsAllFive)
{
    BuiltinImages images;
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(images.iconSheet(0, data, size)); // not drawn yet

    seedRandom(99);
    images.prepare(0);
    EXPECT_TRUE(images.prepared());
    BuiltinImage halo(256, 256, true), cloud(256, 256, true), a(128, 64, true), b(128, 64, true);
    drawHalo(halo);
    drawIconSheetA(a);
    drawIconSheetB(b);
    seedRandom(99);
    drawCloud(cloud);
    EXPECT_EQ(pixelBytes(images.haloImage), pixelBytes(halo));
    EXPECT_EQ(pixelBytes(images.rayedHaloImage), pixelBytes(halo));
    EXPECT_EQ(pixelBytes(images.iconImageA), pixelBytes(a));
    EXPECT_EQ(pixelBytes(images.iconImageB), pixelBytes(b));
    EXPECT_EQ(pixelBytes(images.cloudImage), pixelBytes(cloud));

    images.prepare(21);
    EXPECT_NE(pixelBytes(images.rayedHaloImage), pixelBytes(halo));

    ASSERT_TRUE(images.iconSheet(0, data, size));
    EXPECT_EQ(data, images.iconImageA.buffer.get());
    EXPECT_EQ(size, uint32_t(18 + 128 * 64 * 4));
    ASSERT_TRUE(images.iconSheet(1, data, size));
    EXPECT_EQ(data, images.iconImageB.buffer.get());
    EXPECT_FALSE(images.iconSheet(2, data, size));
    EXPECT_FALSE(images.iconSheet(-1, data, size));
}

// Every device gets textures of the images' own size with full mip chains, their top level the
// image's pixels; the images stay as they were.
TEST(BuiltinImages, TexturesForEveryDevice)
{
    BuiltinImages images;
    seedRandom(5);
    images.prepare(21);
    const std::vector<uint8_t> before = pixelBytes(images.cloudImage);
    for (int round = 0; round < 2; ++round) {
        FakeDevice device;
        device.setTextureFiles(&pictures);
        for (const BuiltinImageCase& c : builtinImageCases(images)) {
            SCOPED_TRACE(std::string(c.name) + " on device " + std::to_string(round));
            std::unique_ptr<Texture> texture = c.image.createTexture(device);
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->levelCount(), c.levels);
            SurfaceDesc desc;
            ASSERT_EQ(texture->getLevelDesc(0, desc), D3D_OK);
            EXPECT_EQ(desc.width, uint32_t(c.image.width));
            EXPECT_EQ(desc.height, uint32_t(c.image.height));
            EXPECT_EQ(desc.format, D3DFMT_A8R8G8B8);
            EXPECT_EQ(desc.pool, D3DPOOL_MANAGED);
            EXPECT_EQ(wrongTexels(*texture, c.image), 0);
        }
    }
    EXPECT_EQ(pixelBytes(images.cloudImage), before);
}

TEST(BuiltinImages, RefusedTextureIsNone)
{
    BuiltinImages images;
    images.prepare(3);
    FakeDevice device;
    device.setTextureFiles(&pictures);
    device.refuse(FakeResource::Texture);
    EXPECT_EQ(images.cloudImage.createTexture(device), nullptr);
    EXPECT_EQ(images.iconImageA.createTexture(device), nullptr);
}
