#pragma once

// A font service for tests: a chosen set of installed faces, fixed advances per style that a
// test may override byte by byte, and glyphs that are solid boxes, so that every width, break
// and position the layout computes can be predicted exactly. It keeps every request it was
// asked for.

#include "platform/font/FontService.h"

#include <vector>

class FakeFontService : public FontService {
public:
    struct Metrics {
        int regular = 6;   // advance of every character byte from 0x20 upwards
        int boldExtra = 1; // added for weight 700
        int italicExtra = 0;
    };

    FakeFontService();

    // Faces that exist; the default is "Arial", "Verdana" and "Times New Roman".
    std::vector<Text> installed;
    Metrics metrics;
    // Advance overrides per byte (-1: from `metrics`), for every style alike.
    int override[256];
    // Every createFont call, in order, and whether it gave a font.
    std::vector<FontRequest> requests;
    std::vector<bool> granted;

    bool faceExists(const Text& face) override;
    std::unique_ptr<FontFace> createFont(const FontRequest& request) override;
};
