/*
 * Allocates the five images at construction, draws them in prepare and then lends out the icon
 * sheets as file images. Until prepare has run, iconSheet refuses, as the pixels are still
 * undefined.
 */
#include "graphics/BuiltinImages.h"

#include "graphics/BuiltinImageDrawing.h"

BuiltinImages::BuiltinImages()
    : haloImage(256, 256, true), rayedHaloImage(256, 256, true), iconImageA(128, 64, true), iconImageB(128, 64, true),
      cloudImage(256, 256, true)
{
}

void BuiltinImages::prepare(int haloNumRays)
{
    drawHalo(haloImage);
    drawRayedHalo(rayedHaloImage, haloNumRays);
    drawIconSheetA(iconImageA);
    drawIconSheetB(iconImageB);
    drawCloud(cloudImage);
    prepared_ = true;
}

bool BuiltinImages::iconSheet(int sheet, const void*& data, uint32_t& size) const
{
    const BuiltinImage* image = sheet == 0 ? &iconImageA : sheet == 1 ? &iconImageB : nullptr;
    if (image == nullptr || !prepared_ || !image->buffer)
        return false;
    // Lends the image's own buffer without a copy, so the pointer is good only as long as this
    // object keeps it.
    data = image->buffer.get();
    size = uint32_t(image->byteSize);
    return true;
}
