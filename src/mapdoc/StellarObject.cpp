/*
 * Loads the attributes and child elements that the objects of the map have in common and writes
 * the parts of the information text they share. Attributes pass through one static table, whose
 * handlers store a value or end in applyMarker, which turns a marker number into size, colour,
 * flags and display style. The handlers act at once on the same fields, so the order in which
 * attributes arrive affects the result. After loading, toScene changes the position to scene units
 * and packs the colour. The relations and sky texts share a flag with the caller, so that
 * separators stand only between pieces.
 */
#include "mapdoc/StellarObject.h"

#include "config/Settings.h"
#include "foundation/Colour.h"
#include "foundation/InstallDir.h"
#include "mapdoc/ElementValues.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/RichText.h"
#include "mapdoc/SearchIndex.h"
#include "xml/KeywordIndex.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>
#include <numbers>

// The order is shared with markerStyle, with the numbers that markerOfType returns and with the
// cases in applyMarker, so a new pair has to be added in step with all of them. "RK" stands at
// index 32, which makes it marker 16 and so StyleRaumknoten.
const char* const StellarObject::markerKeywords[36] = {
    "?",  "unbekannt",        "X",  "gro\xDF",      "*",  "klein",
    ".",  "dummy",            "R",  "rot",          "Gr", "gr\xFCn",
    "B",  "blau",             "Ge", "gelb",         "W",  "wei\xDF",
    "Or", "orange",           "BH", "blackhole",    "E0", "kugelf\xF6rmig",
    "E*", "elliptisch",       "S",  "spirale",      "SB", "balkenspirale",
    "Ir", "irregul\xE4r",     "RK", "raumknoten",   "So", "sombrero",
};

namespace {

constexpr int MarkerCount = 18;

// Display style of each marker.
constexpr int markerStyle[MarkerCount] = {
    StyleStar, StyleStar, StyleStar, StyleStar,      StyleStar,     StyleStar,
    StyleStar, StyleStar, StyleStar, StyleStar,      StyleBlackHole, StyleStar,
    StyleElliptic, StyleSpiral, StyleSpiral, StyleIrregular, StyleRaumknoten, StyleSombrero,
};

// Colours of the markers 4 to 10.
constexpr float markerColour[7][3] = {
    {0.85f, 0.0f, 0.0f},   {0.0f, 0.85f, 0.0f},  {0.0f, 0.0f, 0.85f}, {0.85f, 0.85f, 0.0f},
    {0.85f, 0.85f, 0.85f}, {0.85f, 0.6f, 0.0f},  {0.05f, 0.05f, 0.05f},
};

const char* const sectorNames[8] = {
    "Eastside", "Northeastside", "Northside", "Northwestside",
    "Westside", "Southwestside", "Southside", "Southeastside",
};

// Chooses by the first letter, ignoring case, and then compares the whole text: "SAB" gives 14,
// "Sa" 13, "E0" 11, "E5" 12 and "Ir" 15. Whatever fits none of these gives 0. Markers 13 and 14
// have the same effect in applyMarker.
int markerOfType(const Text& type)
{
    char first = upperChar(type.first());
    if (first == 'S')
        return type.equalsNoCase("SB") || type.equalsNoCase("SAB") ? 14 : 13;
    if (first == 'E')
        return type.equalsNoCase("E0") ? 11 : 12;
    return type.equalsNoCase("Ir") ? 15 : 0;
}

Text trimmed(const Text& value)
{
    // trim changes its text in place, so it gets a copy and the caller's value stays as written.
    Text t = value;
    t.trim();
    return t;
}

} // namespace

StellarObject::StellarObject() : node(this, DepthNode::KindObject) {}

StellarObject::~StellarObject() = default;

const AttributeTable<StellarObject>& StellarObject::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    // The place in this list gives each attribute its number, counting on from the base table, and
    // must match the Attr values in the header. applyNameList and storeFlag tell their attributes
    // apart by that number, so an entry inserted in the middle would send values to the wrong
    // field unless the enum moves with it.
    static const AttributeTable<StellarObject> table(NamedObject::attributes(), {
        {"position", R::Custom, {}, &StellarObject::applyPosition},
        {"position_x", R::Text, {}, &StellarObject::positionX},
        {"priority", R::Unsigned, {}, &StellarObject::priority},
        {"sizefactor", R::Float, L::above(0), &StellarObject::sizeFactor},
        {"area", R::TrimmedText, {}, &StellarObject::area},
        {"races", R::Custom, {}, &StellarObject::applyNameList},
        {"affiliation", R::TrimmedText, {}, &StellarObject::affiliation},
        {"keywords", R::Custom, {}, &StellarObject::applyNameList},
        {"type", R::Custom, {}, &StellarObject::applyType},
        {"marker", R::Custom, {}, &StellarObject::applyMarkerKeyword},
        {"color", R::Colour, L::noAlpha(), &StellarObject::colour},
        {"halo", R::Bool, {}, &StellarObject::storeFlag},
        {"fake", R::Bool, {}, &StellarObject::storeFlag},
        {"rotate", R::Bool, {}, &StellarObject::storeFlag},
        {"upline", R::Bool, {}, &StellarObject::storeFlag},
        {"issues", R::Custom, {}, &StellarObject::applyNameList},
        {"image", R::TrimmedText, L::notEmpty(), &StellarObject::image},
        {"label", R::Text, {}, &StellarObject::label},
        {"translate", R::Custom, {}, &StellarObject::applyTranslate},
        {"goto", R::Text, {}, &StellarObject::gotoName},
        {"constellation", R::Names, {}, &StellarObject::constellations},
    });
    return table;
}

const char* StellarObject::attributeName(int k) const
{
    return attributes().nameOf(k);
}

// Colour and display style are replaced at each call, while flags change for markers 3, 10 and 16
// only and otherwise keep their state. An attribute applied after the marker still overrides the
// field it stores.
void StellarObject::applyMarker(int m)
{
    // Numbers out of range become marker 0 before they are used to index the arrays.
    if (m < 0 || m >= MarkerCount)
        m = 0;
    // The factor is multiplied into the current value, not assigned. After a sizefactor of 2,
    // marker 2 gives 1.6; a sizefactor that comes after the marker replaces the product.
    if (m == 1)
        sizeFactor = static_cast<float>(sizeFactor * 1.2);
    else if (m == 2)
        sizeFactor = static_cast<float>(sizeFactor * 0.8);
    else if (m == 3)
        sizeFactor = static_cast<float>(sizeFactor * 0.6);
    // Marker 4 takes row 0, red, and marker 10 takes row 6, nearly black. The others become light
    // grey, even over a colour that was given before.
    if (m >= 4 && m <= 10)
        colour = {markerColour[m - 4][0], markerColour[m - 4][1], markerColour[m - 4][2]};
    else
        colour = {0.8f, 0.8f, 0.8f};
    // The dummy marker makes the object fake and takes away halo and upline. A later attribute can
    // switch the upline on again, which is why toScene removes it once more.
    if (m == 3) {
        setFlag(FlagFake, true);
        setFlag(FlagHalo, false);
        setFlag(FlagUpline, false);
    }
    // FlagSpecial is only set here, so a later marker does not take it away. storeFlag clears it
    // when the halo is switched off.
    if (m == 10 || m == 16)
        setFlag(FlagSpecial, true);
    // The number m cannot be recovered from the style, because markers 0 to 9 and 11 all become
    // StyleStar.
    marker = markerStyle[m];
}

ApplyResult StellarObject::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<StellarObject>& table = attributes();
    return table.apply(*this, name, value);
}

bool StellarObject::applyPosition(const Text& value, int)
{
    // position keeps its former value for an unplaced object, so code that uses it should ask
    // isUnplaced first, as writeRelations does.
    if (value.equals("*")) {
        setFlag(FlagUnplaced, true);
        return true;
    }
    float p[3];
    // The numbers go to a local array first, so malformed or infinite coordinates leave both
    // position and flag untouched.
    if (!parsePosition(value.c_str(), p) || !isFiniteVec({p[0], p[1], p[2]}))
        return false;
    position = {p[0], p[1], p[2]};
    setFlag(FlagUnplaced, false);
    return true;
}

bool StellarObject::applyNameList(const Text& value, int k)
{
    // Races and keywords add up, an empty text empties the list; issues replace the list.
    if (k == AttrIssues) {
        issues.clear();
        issues.addNames(value);
        return true;
    }
    // The table sends only races, keywords and issues here, so what is neither issues nor races is
    // keywords.
    NameList& list = k == AttrRaces ? races : keywords;
    if (value.isEmpty())
        list.clear();
    else
        list.addNames(value);
    return true;
}

bool StellarObject::applyType(const Text& value, int)
{
    type = trimmed(value);
    // Any text is accepted: an unknown type is kept and yields marker 0. The marker also resets
    // the colour, so a color attribute lasts only if it is applied after the type.
    applyMarker(markerOfType(type));
    return true;
}

bool StellarObject::applyMarkerKeyword(const Text& value, int)
{
    static const KeywordIndex markerIndex(markerKeywords);
    const int index = lookupKeyword(value.c_str(), markerIndex);
    if (index < 0)
        return false;
    // Short and long form share a marker: "RK" at 32 and "raumknoten" at 33 both give 16.
    applyMarker(index / 2);
    return true;
}

void StellarObject::storeFlag(const AttributeValue& value, int k)
{
    const bool on = value.flag;
    switch (k) {
    case AttrHalo:
        setFlag(FlagHalo, on);
        // Without a halo the special flag of markers 10 and 16 goes too. Switching the halo on
        // does not bring it back.
        if (!on)
            setFlag(FlagSpecial, false);
        break;
    case AttrFake: setFlag(FlagFake, on); break;
    case AttrRotate: setFlag(FlagRotate, on); break;
    // Upline is the only one left, since the table sends just four attributes here.
    default: setFlag(FlagUpline, on); break;
    }
}

bool StellarObject::applyTranslate(const Text& value, int)
{
    return applyTranslation(value, position);
}

ApplyResult StellarObject::applyChild(XmlElement& child, Text& messages)
{
    const Text& tag = child.name;
    // Turns the success of the name helpers into a load result, so that a known tag with bad text
    // counts as malformed and not as unknown.
    auto result = [](bool ok) { return ok ? ApplyResult::taken(1) : ApplyResult::malformed(); };
    if (tag.equals("races"))
        return result(addTextAsNames(child, races));
    if (tag.equals("race"))
        return result(addTextAsName(child, races));
    if (tag.equals("keywords"))
        return result(addTextAsNames(child, keywords));
    if (tag.equals("keyword"))
        return result(addTextAsName(child, keywords));
    if (tag.equals("issues"))
        return result(addTextAsNames(child, issues));
    if (tag.equals("issue"))
        return result(addTextAsName(child, issues));
    if (tag.equals("area")) {
        // Read into a local text so that a failure keeps the former area.
        Text text;
        if (!singleText(child, text))
            return ApplyResult::malformed();
        area = text;
        return ApplyResult::taken(1);
    }
    return NamedObject::applyChild(child, messages);
}

void StellarObject::labelNames(NameList&) const {}

const Text& StellarObject::imagePath() const
{
    // An empty path stands for both not searched and not found, so an object without a picture is
    // searched for again at each call. Once a path is found, later changes to image or names have
    // no effect.
    if (!imagePath_.isEmpty())
        return imagePath_;
    Text found;
    if (!image.isEmpty()) {
        found = findDataFile(image, "pix");
        if (found.isEmpty())
            found = findDataFile(image, "pix", "jpg");
    }
    // The names are tried only when image led to nothing, and the first name with a picture ends
    // the search.
    for (int i = 0; found.isEmpty() && i < names.count(); ++i)
        found = findDataFile(Text(names.at(i)), "pix", "jpg");
    imagePath_ = found;
    return imagePath_;
}

void StellarObject::collectSearchEntries(SearchIndex& index)
{
    index.addSearchNames(races, "Volk", this);
    index.addSearchNames(keywords, "Schl\xFCsselwort", this);
    // Entry 0 is the constellation that writeSkyPosition prints. The entry after it is the one
    // indexed here, so at least two are needed.
    if (constellations.count() >= 2)
        index.addSearchName(constellations.at(1), "Sonne", this);
}

// The result is both a buffer size and a switch, since writeRelations stops at 0 before it calls
// writeClassRelations. The class lines are not counted here, so a class that can have them without
// races, issues or volumes needs its own estimate. Two races, one issue and ten volumes give 16 *
// 3 + 6 * 10 = 108.
int StellarObject::infoLength(const InfoContext& context) const
{
    int volumeCount = context.map != nullptr ? static_cast<int>(context.map->volumes.size()) : 0;
    return 16 * (races.count() + issues.count()) + 6 * volumeCount;
}

void StellarObject::toScene(const Vec3& centre, float sceneScale)
{
    // Works in place, so it must run once per object: a second call would shift and scale the
    // scene position again. The packed colour is a snapshot, so changes to colour have to come
    // before it.
    position = (position - centre) * sceneScale;
    packedColour = vecToColour(colour, 0);
    if (isFake())
        setFlag(FlagUpline, false);
}

void StellarObject::writeSkyPosition(Text& out, bool& written) const
{
    if (constellations.isEmpty() && positionX.isEmpty())
        return;
    if (written)
        out.append(static_cast<char>(MarkupRule));
    out.append("von der Erde aus ");
    if (!constellations.isEmpty()) {
        out.append("im Sternbild ");
        out.append(constellations.at(0));
        // The comma is needed only between the two parts: "Leier" with the position text "1500 LJ"
        // gives "von der Erde aus im Sternbild Leier, 1500 LJ".
        if (!positionX.isEmpty())
            out.append(", ");
    }
    out.append(positionX);
    written = true;
}

void StellarObject::writeGalacticSector(const InfoContext& context, Text& out) const
{
    if (context.settings == nullptr || !context.settings->getBool(BoolSetting::infoQuadrant))
        return;
    double dx = position.x;
    double dz = position.z;
    // Measured in the plane of x and z, since y is the height. Nothing is written beyond 1.2 or
    // below 0.01; from there up to 0.05 the text says near the centre, and from 0.05 on it names a
    // sector.
    double d = std::sqrt(dx * dx + dz * dz);
    if (d > 1.2 || d < 0.01)
        return;
    if (!out.isEmpty())
        out.append('\n');
    if (d >= 0.05) {
        // Heights within 0.04 of the plane count as inside it. The literal with the umlaut is
        // split because the b and e after it would be read as further digits of the hex escape.
        if (position.y > 0.04f)
            out.append("\xFC" "ber");
        else if (position.y >= -0.04f)
            out.append(" in");
        else
            out.append("unter");
        out.append(" der ");
        // Eight sectors of 45 degrees, each centred on its direction. atan2 times 4/pi runs from
        // -4 to 4, and adding 4.5 before floor rounds to the nearest sector: +x gives 4.5 and so
        // 4, "Westside"; +z gives 6.5 and so 6, "Southside". Both ends of the range point to -x,
        // so 8 wraps to 0, "Eastside".
        int sector = static_cast<int>(std::floor(std::atan2(dz, dx) * 4.0 / std::numbers::pi + 4.5));
        if (sector >= 8)
            sector = 0;
        if (sector < 0)
            sector = 0;
        out.append(sectorNames[sector]);
    } else {
        out.append("nahe dem Zentrum");
    }
    out.append(" der Galaxis");
}

void StellarObject::writeRelations(const InfoContext& context, Text& out, bool& written) const
{
    int estimate = infoLength(context);
    if (estimate == 0)
        return;
    out.reserveExtra(estimate);
    const char rule = static_cast<char>(MarkupRule);
    const char bold = static_cast<char>(MarkupBold);
    const char regular = static_cast<char>(MarkupRegular);
    // An unplaced object has no position of its own to test against the volumes, so its regions
    // are left out.
    if (!isUnplaced() && context.map != nullptr && context.settings != nullptr &&
        context.settings->getBool(BoolSetting::infoInfluence)) {
        NameList regions;
        context.map->volumeNamesContaining(position, regions);
        if (!regions.isEmpty()) {
            if (written)
                out.append(rule);
            out.append(bold);
            out.append("Einflussbereich");
            if (regions.count() > 1)
                out.append('e');
            out.append(": ");
            out.append(regular);
            out.append(' ');
            regions.joinNames(out, 0, -1, ", ");
            written = true;
        }
    }
    // The class lines stand between regions and races. They get the flag so that they can put a
    // rule before themselves and tell the races whether one is needed.
    writeClassRelations(out, written);
    if (!races.isEmpty()) {
        if (written)
            out.append(rule);
        out.append(bold);
        out.append(races.count() == 1 ? "Volk:" : "V\xF6lker:");
        out.append(regular);
        out.append(' ');
        races.joinNames(out, 0, -1, ", ");
        written = true;
    }
    if (!issues.isEmpty()) {
        if (written)
            out.append(rule);
        out.append(bold);
        out.append("siehe ");
        out.append(regular);
        issues.joinNames(out, 0, -1, ", ");
        out.trimRight();
        written = true;
    }
}
