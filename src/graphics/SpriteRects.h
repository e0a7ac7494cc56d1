#pragma once

// Named source rectangles (left, top, right, bottom; right and bottom exclusive) into the two
// icon sheets of the built-in images: sheet A holds the frames, rules and the info pointer,
// sheet B the buttons, the list marker, the swatches and the crosshair pieces.
//
// The crosshair arms are drawn stretched: the vertical pieces (14 rows) by length / 14, the
// horizontal ones (15 columns) by length / 15.

#include "platform/device/D3DTypes.h"

// Sheet A: the soft shadow frame.
constexpr Rect shadowTopLeft{0, 0, 16, 16};
constexpr Rect shadowTopRight{16, 0, 32, 16};
constexpr Rect shadowBottomLeft{32, 0, 48, 16};
constexpr Rect shadowBottomRight{48, 0, 64, 16};
constexpr Rect shadowTop{64, 0, 80, 16};
constexpr Rect shadowBottom{80, 0, 96, 16};
constexpr Rect shadowLeft{96, 0, 112, 16};
constexpr Rect shadowRight{112, 0, 128, 16};
// Sheet A: the large rounded frame and its striped inside.
constexpr Rect roundTopLeft{0, 16, 32, 48};
constexpr Rect roundBottomLeft{64, 16, 96, 48};
constexpr Rect roundBottomRight{96, 16, 128, 48};
constexpr Rect roundFill{16, 32, 32, 48};
// Sheet A: fills, the separator rule, the info display's pointer and the small rounded frame.
constexpr Rect stripeFill{0, 48, 16, 64};
constexpr Rect ruleTile{16, 48, 32, 64};
constexpr Rect pointerTile{32, 48, 48, 64};
constexpr Rect smallTopLeft{64, 48, 80, 64};
constexpr Rect smallTopRight{80, 48, 96, 64};
constexpr Rect smallBottomLeft{96, 48, 112, 64};
constexpr Rect smallBottomRight{112, 48, 128, 64};

// Sheet B: the selected-row marker and the page buttons.
constexpr Rect arrowRight{0, 0, 32, 32};
constexpr Rect arrowUp{32, 0, 64, 32};
constexpr Rect arrowDown{64, 0, 96, 32};
// Sheet B: close button and colour swatches, the info display's plus, scrollbar thumb and
// volume swatches.
constexpr Rect discTile{0, 32, 32, 64};
constexpr Rect plusTile{32, 32, 64, 64};
constexpr Rect squareTile{64, 32, 96, 64};
// Sheet B: the crosshair arms, each bright at the end nearest the point.
constexpr Rect crossUp{96, 36, 99, 50};
constexpr Rect crossDown{96, 49, 99, 63};
constexpr Rect crossLeft{97, 32, 112, 35};
constexpr Rect crossRight{112, 32, 127, 35};
