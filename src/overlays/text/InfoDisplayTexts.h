#pragma once

// The texts of the info display for one stellar object: what the object writes about itself
// (title, second line, caption, region, body), the note for an object whose position is not yet
// known, the distances to the map's reference objects, and the combined text that is laid out
// below the title and the picture. Which of caption and region stand beside the picture is
// decided by the drawn display, which measures them; the combined text takes the others.
//
// Built from the document alone: no device, no fonts.

#include "foundation/Text.h"
#include "mapdoc/InfoContext.h"

class MapDocument;
class StellarObject;

struct InfoDisplayTexts {
    Text title;
    Text secondLine;   // with "\n** Position noch nicht bekannt **\n" for an unplaced object
    Text caption;
    Text region;
    Text body;
    Text distanceList; // empty for an unplaced object or without reference objects
    bool hasTable = false; // list mode and a planet table to open (the plus button)
};

// Fills every text anew. `listMode` is set when the system table is not shown: the texts then
// include the planet list. The context's map gives the reference objects and its radius.
InfoDisplayTexts buildInfoDisplayTexts(const StellarObject& object, const InfoContext& context, bool listMode);

// The heading "Abst\xE4nde: " in bold, a line feed, and a raw table with one row per reference
// object of the map that exists and is not `object` itself: three spaces, the name as the map
// lists it, a tab, '~' and the distance in light years. Empty when there is no such row.
Text infoDistanceList(const StellarObject& object, const MapDocument& map);

// The caption unless it stands beside the picture; the region unless it does (after a paragraph
// 0x84); the distance list (after 0x84); the body (after a rule 0x85). A separator only follows
// something, and empty texts add nothing.
Text combinedInfoText(const InfoDisplayTexts& texts, bool captionBesidePicture, bool regionBesidePicture);
