/*
 * Collects the texts of one object and joins them into a single marked-up string. The object
 * writes its own parts first; buildInfoDisplayTexts then adds either the note on the unknown
 * position or the distance table. combinedInfoText works on the finished parts and leaves title
 * and secondLine to be shown separately.
 */
#include "overlays/text/InfoDisplayTexts.h"

#include "foundation/NumberFormat.h"
#include "foundation/Vec3.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/RichText.h"
#include "mapdoc/StellarObject.h"

InfoDisplayTexts buildInfoDisplayTexts(const StellarObject& object, const InfoContext& context, bool listMode)
{
    InfoDisplayTexts texts;
    object.writeInfo(context, texts.title, texts.secondLine, texts.caption, texts.region, texts.body, listMode);
    // Must follow writeInfo, whose second line the note extends. Distances are computed from the
    // position, so an unplaced object gets none.
    if (object.isUnplaced())
        texts.secondLine.append("\n** Position noch nicht bekannt **\n");
    else if (context.map != nullptr)
        texts.distanceList = infoDistanceList(object, *context.map);
    texts.hasTable = listMode && object.hasPlanetTable();
    return texts;
}

Text infoDistanceList(const StellarObject& object, const MapDocument& map)
{
    Text rows;
    const size_t count = map.distanceObjects.size();
    for (size_t i = 0; i < count; ++i) {
        // A null entry keeps its slot, because i also selects the name in map.distances.
        const StellarObject* other = map.distanceObjects[i];
        if (other == nullptr || other == &object)
            continue;
        // Tests the text rather than i, so a skipped first entry leaves no blank row.
        if (!rows.isEmpty())
            rows.appendNewline();
        rows.append("   ");
        rows.append(map.distances.at(static_cast<int>(i)));
        rows.append("\t~");
        // Scene units back to light years.
        appendLightYears(rows, static_cast<double>(length(other->position - object.position)) * map.radius);
    }
    Text list;
    if (rows.isEmpty())
        return list;
    list.append(static_cast<char>(MarkupBold));
    list.append("Abst\xE4nde: ");
    list.append(static_cast<char>(MarkupRegular));
    list.appendNewline();
    list.append(static_cast<char>(MarkupTableStart));
    list.append('*');
    list.append(rows);
    list.append(static_cast<char>(MarkupTableEnd));
    return list;
}

Text combinedInfoText(const InfoDisplayTexts& texts, bool captionBesidePicture, bool regionBesidePicture)
{
    Text out;
    // The separator belongs to the part that follows it, so the body gets its rule whichever part
    // came before.
    auto appendPart = [&](unsigned char separator, const Text& part) {
        if (part.isEmpty())
            return;
        if (!out.isEmpty())
            out.append(static_cast<char>(separator));
        out.append(part);
    };
    if (!captionBesidePicture)
        appendPart(MarkupParagraph, texts.caption);
    if (!regionBesidePicture)
        appendPart(MarkupParagraph, texts.region);
    appendPart(MarkupParagraph, texts.distanceList);
    appendPart(MarkupRule, texts.body);
    return out;
}
