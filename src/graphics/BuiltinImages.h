#pragma once

// The program's five own images, made once when the program starts and kept for the whole run:
// the halo and the rayed halo of stars, the two icon sheets of the overlays and the cloud
// particle. Device creation makes textures from them (the canvas the icon sheets, the viewer the
// other three); the images themselves are never drawn again.
//
// The program owns one set. It is allocated before start-up and drawn by `prepare` after the
// settings have been read and the random numbers seeded: the rayed halo follows `haloNumRays`,
// the cloud the random numbers (so two runs give different clouds).

#include "graphics/BuiltinImage.h"

#include <cstdint>

class BuiltinImages {
public:
    BuiltinImages();

    // Draws the five images in this order: halo, rayed halo, icon sheet A, icon sheet B, cloud.
    void prepare(int haloNumRays);
    bool prepared() const { return prepared_; }

    // Icon sheet 0 (A) or 1 (B) as a TGA file image; false for another number or before `prepare`.
    bool iconSheet(int sheet, const void*& data, uint32_t& size) const;

    BuiltinImage haloImage;
    BuiltinImage rayedHaloImage;
    BuiltinImage iconImageA;
    BuiltinImage iconImageB;
    BuiltinImage cloudImage;

private:
    bool prepared_ = false;
};
