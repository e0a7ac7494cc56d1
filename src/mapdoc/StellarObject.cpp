#include "mapdoc/StellarObject.h"

#include "config/Settings.h"
#include "foundation/Colour.h"
#include "foundation/InstallDir.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/RichText.h"
#include "mapdoc/SearchIndex.h"
#include "xml/KeywordIndex.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>
#include <numbers>

const char* const StellarObject::attributeNames[StellarAttributeCount + 1] = {
    "",         "name",       "comment",  "position", "position_x", "priority",
    "sizefactor", "area",     "races",    "affiliation", "keywords", "type",
    "marker",   "color",      "halo",     "fake",     "rotate",     "upline",
    "issues",   "image",      "label",    "translate", "goto",      "constellation",
};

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
    Text t = value;
    t.trim();
    return t;
}

int boolAttribute(const Text& value, int number, bool& out)
{
    return parseBool(value.c_str(), out) == ParseOk ? number : -number;
}

} // namespace

StellarObject::StellarObject() : node(this, DepthNode::KindObject) {}

StellarObject::~StellarObject() = default;

const char* StellarObject::attributeName(int k) const
{
    return k >= 1 && k <= StellarAttributeCount ? attributeNames[k] : "";
}

void StellarObject::applyMarker(int m)
{
    if (m < 0 || m >= MarkerCount)
        m = 0;
    if (m == 1)
        sizeFactor = static_cast<float>(sizeFactor * 1.2);
    else if (m == 2)
        sizeFactor = static_cast<float>(sizeFactor * 0.8);
    else if (m == 3)
        sizeFactor = static_cast<float>(sizeFactor * 0.6);
    if (m >= 4 && m <= 10)
        colour = {markerColour[m - 4][0], markerColour[m - 4][1], markerColour[m - 4][2]};
    else
        colour = {0.8f, 0.8f, 0.8f};
    if (m == 3) {
        setFlag(FlagFake, true);
        setFlag(FlagHalo, false);
        setFlag(FlagUpline, false);
    }
    if (m == 10 || m == 16)
        setFlag(FlagSpecial, true);
    marker = markerStyle[m];
}

int StellarObject::applyAttribute(const Text& name, const Text& value)
{
    static const KeywordIndex attributeIndex(attributeNames + 1, StellarAttributeCount);
    int k = attributeIndex.find(name.c_str()) + 1;
    if (k <= NamedAttributeCount)
        return NamedObject::applyAttribute(name, value);
    const char* v = value.c_str();
    switch (k) {
    case AttrPosition: {
        if (value.equals("*")) {
            setFlag(FlagUnplaced, true);
            return k;
        }
        float p[3];
        if (!parsePosition(v, p))
            return -k;
        position = {p[0], p[1], p[2]};
        setFlag(FlagUnplaced, false);
        return k;
    }
    case AttrPositionX:
        positionX = value;
        return k;
    case AttrPriority:
        return parseUnsigned(v, priority) == ParseOk ? k : -k;
    case AttrSizeFactor: {
        float f = 0.0f;
        if (parseFloat(v, f) != ParseOk || !(f > 0.0f))
            return -k;
        sizeFactor = f;
        return k;
    }
    case AttrArea:
        area = trimmed(value);
        return k;
    case AttrRaces:
        if (value.isEmpty())
            races.clear();
        else
            races.addNames(value);
        return k;
    case AttrAffiliation:
        affiliation = trimmed(value);
        return k;
    case AttrKeywords:
        if (value.isEmpty())
            keywords.clear();
        else
            keywords.addNames(value);
        return k;
    case AttrType:
        type = trimmed(value);
        applyMarker(markerOfType(type));
        return k;
    case AttrMarker: {
        int index = lookupKeyword(v, markerKeywords);
        if (index < 0)
            return -k;
        applyMarker(index / 2);
        return k;
    }
    case AttrColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk || (c & 0xFF000000u) != 0)
            return -k;
        colour = colourToVec(c);
        return k;
    }
    case AttrHalo: {
        bool on = false;
        int result = boolAttribute(value, k, on);
        if (result > 0) {
            setFlag(FlagHalo, on);
            if (!on)
                setFlag(FlagSpecial, false);
        }
        return result;
    }
    case AttrFake:
    case AttrRotate:
    case AttrUpline: {
        bool on = false;
        int result = boolAttribute(value, k, on);
        if (result > 0)
            setFlag(k == AttrFake ? FlagFake : k == AttrRotate ? FlagRotate : FlagUpline, on);
        return result;
    }
    case AttrIssues:
        issues.clear();
        issues.addNames(value);
        return k;
    case AttrImage: {
        Text t = trimmed(value);
        if (t.isEmpty())
            return -k;
        image = t;
        return k;
    }
    case AttrLabel:
        label = value;
        return k;
    case AttrTranslate: {
        float p[3];
        if (!parsePosition(v, p))
            return -k;
        position -= Vec3{p[0], p[1], p[2]};
        return k;
    }
    case AttrGoto:
        gotoName = value;
        return k;
    case AttrConstellation:
        constellations.addNames(value);
        return k;
    default:
        return 0;
    }
}

int StellarObject::applyChild(XmlElement& child, Text& messages)
{
    const Text& tag = child.name;
    if (tag.equals("races"))
        return addTextAsNames(child, races) ? 1 : -2;
    if (tag.equals("race"))
        return addTextAsName(child, races) ? 1 : -2;
    if (tag.equals("keywords"))
        return addTextAsNames(child, keywords) ? 1 : -2;
    if (tag.equals("keyword"))
        return addTextAsName(child, keywords) ? 1 : -2;
    if (tag.equals("issues"))
        return addTextAsNames(child, issues) ? 1 : -2;
    if (tag.equals("issue"))
        return addTextAsName(child, issues) ? 1 : -2;
    if (tag.equals("area")) {
        Text text;
        if (!singleText(child, text))
            return -2;
        area = text;
        return 1;
    }
    return NamedObject::applyChild(child, messages);
}

void StellarObject::labelNames(NameList&) const {}

const Text& StellarObject::imagePath() const
{
    if (!imagePath_.isEmpty())
        return imagePath_;
    Text found;
    if (!image.isEmpty()) {
        found = findDataFile(image, "pix");
        if (found.isEmpty())
            found = findDataFile(image, "pix", "jpg");
    }
    for (int i = 0; found.isEmpty() && i < names.count(); ++i)
        found = findDataFile(Text(names.at(i)), "pix", "jpg");
    imagePath_ = found;
    return imagePath_;
}

void StellarObject::collectSearchEntries(SearchIndex& index)
{
    index.addSearchNames(races, "Volk", this);
    index.addSearchNames(keywords, "Schl\xFCsselwort", this);
    if (constellations.count() >= 2)
        index.addSearchName(constellations.at(1), "Sonne", this);
}

int StellarObject::infoLength(const InfoContext& context) const
{
    int volumeCount = context.map != nullptr ? static_cast<int>(context.map->volumes.size()) : 0;
    return 16 * (races.count() + issues.count()) + 6 * volumeCount;
}

void StellarObject::toScene(const Vec3& centre, float sceneScale)
{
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
    double d = std::sqrt(dx * dx + dz * dz);
    if (d > 1.2 || d < 0.01)
        return;
    if (!out.isEmpty())
        out.append('\n');
    if (d >= 0.05) {
        if (position.y > 0.04f)
            out.append("\xFC" "ber");
        else if (position.y >= -0.04f)
            out.append(" in");
        else
            out.append("unter");
        out.append(" der ");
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
