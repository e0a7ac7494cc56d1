#pragma once

// The pictures carried inside the program, in the preview host's form
// (platform/preview/PictureData.h).

#include "platform/preview/PictureData.h"

// The picture with that resource id; null when there is none.
const PictureResource* pictureResource(int resourceId);

// The screen-saver launcher's preview: a spiral galaxy in a star field, 128 x 96, 256 colours.
constexpr int SaverPreviewPicture = 102;
