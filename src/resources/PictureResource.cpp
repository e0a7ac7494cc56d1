/*
 * Looks up the embedded preview bitmap by id; the record points at the built-in bytes and copies
 * nothing.
 */
#include "resources/PictureResource.h"

// Generated at build time from data/Saver/Preview.bmp.
extern const unsigned char saverPreviewBitmap[];
extern const std::size_t saverPreviewBitmapSize;

const PictureResource* pictureResource(int resourceId)
{
    static const PictureResource preview = {128, 96, saverPreviewBitmap, saverPreviewBitmapSize};
    return resourceId == SaverPreviewPicture ? &preview : nullptr;
}
