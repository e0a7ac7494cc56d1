#include "viewer/ViewerTexts.h"

#include "mapdoc/MapDocument.h"
#include "mapdoc/RichText.h"

void appendTitleText(const MapDocument& map, Text& out)
{
    out.append(map.name);
    if (!map.copyright.isEmpty()) {
        if (!map.name.isEmpty())
            out.append("  -  ");
        out.append(map.copyright);
    }
}

Text mapCaptionText(const MapDocument& map)
{
    Text caption("Karte: ");
    caption.append(map.name);
    if (!map.author.isEmpty() || !map.copyright.isEmpty()) {
        caption.append(" (");
        caption.append(map.author);
        if (!map.author.isEmpty() && !map.copyright.isEmpty())
            caption.append(", ");
        caption.append(map.copyright);
        caption.append(')');
    }
    return caption;
}

void appendMapStatus(const MapDocument* map, Text& out, bool plain, int sceneryLevel)
{
    if (map == nullptr) {
        out.append("keine Karte geladen");
        return;
    }
    out.append("Informationen zur geladenen Karte:\n\n");
    map->writeInfo(out, !plain, sceneryLevel);
}

bool welcomeText(const MapDocument& map, Text& title, Text& text)
{
    // title and text keep the caller's contents here.
    if (!map.splash)
        return false;
    title = map.name;
    text = richTextFromElement(*map.splash);
    return true;
}
