#pragma once

// A font set over the fake font service and the fake device: every character byte from 0x20 on
// advances 6 pixels (7 in bold), the cell is 12 pixels high, so lineHeight 11, paragraphSpace 4,
// columnGap 12 and halfHeight 6.

#include "graphics/text/FontSet.h"
#include "platform/device/FakeDevice.h"
#include "platform/font/FakeFontService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class FakeTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fonts.createFontSet(service, device, "Arial", "Arial", 12)); }

    FakeFontService service;
    FakeDevice device;
    FontSet fonts;
};

inline std::string str(const Text& t) { return std::string(t.c_str(), size_t(t.length())); }

// The printable form of marked-up text for failure messages: control bytes as \xNN.
inline std::string shown(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    return out;
}

// The positions of the sprite draws in the fake device's log, in order.
struct DrawAt {
    int x = 0;
    int y = 0;
    std::string rect;
    std::string colour;
};

inline std::vector<DrawAt> spriteDraws(const FakeDevice& device)
{
    std::vector<DrawAt> out;
    for (const std::string& e : device.log()) {
        if (e.rfind("sprite.draw ", 0) != 0)
            continue;
        DrawAt d;
        auto rect = e.find(" rect "), at = e.find(" at "), colour = e.find(" colour ");
        if (rect != std::string::npos)
            d.rect = e.substr(rect + 6, at - rect - 6);
        if (at != std::string::npos)
            std::sscanf(e.c_str() + at + 4, "%d", &d.x), std::sscanf(e.c_str() + e.find(',', at) + 1, "%d", &d.y);
        if (colour != std::string::npos)
            d.colour = e.substr(colour + 8);
        out.push_back(d);
    }
    return out;
}
