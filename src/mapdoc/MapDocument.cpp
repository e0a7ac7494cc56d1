#include "mapdoc/MapDocument.h"

#include "foundation/Colour.h"
#include "foundation/NumberFormat.h"
#include "foundation/Random.h"
#include "mapdoc/Galaxy.h"
#include "mapdoc/Label.h"
#include "mapdoc/Library.h"
#include "mapdoc/LinePiece.h"
#include "mapdoc/RichText.h"
#include "mapdoc/Scenery.h"
#include "mapdoc/Script.h"
#include "mapdoc/SearchIndex.h"
#include "mapdoc/StarSystem.h"
#include "mapdoc/Volume.h"
#include "xml/ColourNames.h"
#include "xml/KeywordIndex.h"
#include "xml/NameMap.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>

const char* const MapDocument::attributeNames[AttributeCount + 1] = {
    "",
    "name",
    "type",
    "author",
    "copyright",
    "version",
    "date",
    "home",
    "center",
    "radius",
    "rasterWidth",
    "showRaster",
    "view",
    "focus",
    "starSize",
    "priority",
    "minDistance",
    "maxDistance",
    "showNEWS",
    "showCoordSys",
    "showLines",
    "showUplines",
    "showLabels",
    "showHalos",
    "showTransparentScenery",
    "sceneryColor",
    "showVolumes",
    "showFilledVolumes",
    "subdivisions",
    "showLegendVolumes",
    "showLegendAffiliations",
    "phases",
    "colors",
    "bgColor",
    "labelColor",
    "labelling",
    "distances",
    "infoInfluence",
    "infoQuadrant",
    "clusters",
    "showSkybox",
    "skyboxName",
    "skyboxBrightness",
    "scale",
    "labelFactor",
    "sceneryLevel",
    "cloudSize",
    "cloudGiants",
};

// The child-tag table: the tag, and the builder that makes its object.
const MapDocument::ChildTag MapDocument::childTags[ChildTagCount] = {
    {"system", &MapDocument::buildSystem},
    {"galaxy", &MapDocument::buildGalaxy},
    {"scenery", &MapDocument::buildScenery},
    {"sphere", &MapDocument::buildSphere},
    {"ellipsoid", &MapDocument::buildEllipsoid},
    {"line", &MapDocument::buildLine},
    {"label", &MapDocument::buildLabel},
    {"library", &MapDocument::buildLibrary},
    {"phase", &MapDocument::buildPhase},
    {"clusters", &MapDocument::buildClusters},
    {"splash", &MapDocument::buildSplash},
    {"script", &MapDocument::buildScript},
};

namespace {

constexpr uint64_t bit(int k)
{
    return uint64_t{1} << (k - 1);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

Text trimmed(const Text& value)
{
    Text t = value;
    t.trim();
    return t;
}

// One colour of the `colors` list, which must be the whole word: a colour name, or hexadecimal
// digits (after an optional '#') up to the word's end. parseColor alone ignores what follows the
// digits, so "#ff0000,#00ff00" would pass as one colour and lose the second.
bool parseWholeColour(const Text& word, uint32_t& out)
{
    uint32_t colour = 0;
    if (parseColor(word.c_str(), colour) != ParseOk)
        return false;
    uint32_t named = 0;
    if (word.first() != '#' && lookupColourName(word.c_str(), named)) {
        out = colour;
        return true;
    }
    for (const char* p = word.c_str() + (word.first() == '#' ? 1 : 0); *p != '\0'; ++p) {
        if (!CharClass::has(*p, CharClass::Digit | CharClass::HexLetter))
            return false;
    }
    out = colour;
    return true;
}

template <class Visit>
void forEachPlanetName(const Planet& planet, const Visit& visit)
{
    for (int i = 0; i < planet.names.count(); ++i)
        visit(planet.names.upperAt(i));
    for (const auto& moon : planet.moons)
        forEachPlanetName(*moon, visit);
}

} // namespace

MapDocument::MapDocument(XmlElement& root, Text& messages, const Settings& userSettings)
    : mapSettings(userSettings)
{
    element_ = &root;
    library_ = std::make_unique<Library>();
    loadElement(root, messages, bit(AttrName) | bit(AttrCenter) | bit(AttrRadius));
    library_.reset();
    if (!finish(messages))
        valid = false;
    element_ = nullptr;
}

MapDocument::~MapDocument() = default;

const char* MapDocument::attributeName(int k) const
{
    return k >= 1 && k <= AttributeCount ? attributeNames[k] : "";
}

int MapDocument::applyAttribute(const Text& attribute, const Text& value)
{
    static const KeywordIndex attributeIndex(attributeNames + 1, AttributeCount);
    const int k = attributeIndex.find(attribute.c_str()) + 1;
    const char* v = value.c_str();
    auto setBoolSetting = [&]() {
        bool on = false;
        if (parseBool(v, on) != ParseOk)
            return -k;
        mapSettings.setBool(Settings::indexOfBool(attribute.c_str()), on);
        return k;
    };
    auto readFloat = [&](float& out) { return parseFloat(v, out) == ParseOk; };
    auto readInt = [&](int32_t& out) { return parseInt(v, out) == ParseOk; };
    auto readPositionOrName = [&](Vec3& position, Text& objectName) {
        float p[3];
        if (parsePosition(v, p)) {
            position = {p[0], p[1], p[2]};
            return 1;
        }
        objectName = trimmed(value);
        return objectName.isEmpty() ? -1 : 0;
    };

    switch (k) {
    case AttrName:
        name = value;
        return k;
    case AttrType:
        if (value.equals("universe")) {
            kind = KindUniverse;
        } else if (value.equals("galaxy")) {
            kind = KindGalaxy;
            galaxySubtype = SubtypePlain;
        } else if (value.equals("galaxy.spiral")) {
            kind = KindGalaxy;
            galaxySubtype = SubtypeSpiral;
        } else if (value.equals("galaxy.elliptic")) {
            kind = KindGalaxy;
            galaxySubtype = SubtypeElliptic;
        } else {
            return -k;
        }
        typeGiven = true;
        return k;
    case AttrAuthor:
        author = value;
        return k;
    case AttrCopyright:
        copyright = value;
        return k;
    case AttrVersion:
        version = value;
        return k;
    case AttrDate:
        date = value;
        return k;
    case AttrHome:
        homeName = value;
        return k;
    case AttrCenter: {
        int r = readPositionOrName(center, centerName);
        if (r < 0)
            return -k;
        if (r > 0)
            centerName.clear();
        return k;
    }
    case AttrRadius: {
        float f = 0.0f;
        if (!readFloat(f) || !(f > 0.0f))
            return -k;
        radius = f;
        return k;
    }
    case AttrRasterWidth: {
        float f = 0.0f;
        if (!readFloat(f) || f < 0.0f)
            return -k;
        rasterWidth = f;
        return k;
    }
    case AttrView: {
        float p[3];
        if (parseVector(v, p) != ParseOk)
            return -k;
        view = {p[0], p[1], p[2]};
        return k;
    }
    case AttrFocus: {
        int r = readPositionOrName(focus, focusName);
        if (r < 0)
            return -k;
        if (r > 0)
            focusName = "*";
        return k;
    }
    case AttrStarSize: {
        float p[3];
        Vec3 size = starSize;
        if (parseVector(v, p) == ParseOk) {
            size = {p[0], p[1], p[2]};
        } else {
            float f = 0.0f;
            if (!readFloat(f))
                return -k;
            size.x = f;
        }
        if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
            return -k;
        starSize = size;
        return k;
    }
    case AttrPriority: {
        int32_t n = 0;
        if (!readInt(n) || n < 0)
            return -k;
        mapSettings.setInt(IntSetting::stdPriority, n);
        return k;
    }
    case AttrMinDistance: {
        float f = 0.0f;
        if (!readFloat(f) || f < 0.0f || (maxDistance > 0.0f && !(f < maxDistance)))
            return -k;
        minDistance = f;
        return k;
    }
    case AttrMaxDistance: {
        float f = 0.0f;
        if (!readFloat(f) || f < 0.0f || (minDistance > 0.0f && !(f > minDistance)))
            return -k;
        maxDistance = f;
        return k;
    }
    case AttrShowRaster:
    case AttrShowNEWS:
    case AttrShowCoordSys:
    case AttrShowLines:
    case AttrShowUplines:
    case AttrShowLabels:
    case AttrShowHalos:
    case AttrShowTransparentScenery:
    case AttrShowVolumes:
    case AttrShowFilledVolumes:
    case AttrShowLegendVolumes:
    case AttrShowLegendAffiliations:
    case AttrInfoInfluence:
    case AttrInfoQuadrant:
    case AttrShowSkybox:
        return setBoolSetting();
    case AttrSceneryColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk)
            return -k;
        sceneryColor = colourToVec(c);
        return k;
    }
    case AttrSubdivisions: {
        int32_t n = 0;
        if (!readInt(n) || n < 0 || n > 5)
            return -k;
        mapSettings.setInt(IntSetting::subdivisions, n);
        return k;
    }
    case AttrPhases: {
        int32_t n = 0;
        if (!readInt(n) || n < 0)
            return -k;
        phases = n;
        return k;
    }
    case AttrColors: {
        // Colours separated by whitespace; a repeated attribute replaces the earlier list.
        affiliationColors.clear();
        const char* p = v;
        int count = 0;
        for (;;) {
            while (isWhitespace(*p))
                ++p;
            if (*p == '\0')
                break;
            const char* start = p;
            while (*p != '\0' && !isWhitespace(*p))
                ++p;
            Text word;
            word.assign(start, static_cast<int>(p - start));
            uint32_t c = 0;
            if (!parseWholeColour(word, c))
                return -k;
            affiliationColors.push_back(colourToVec(c));
            ++count;
        }
        return count > 0 ? k : -k;
    }
    case AttrBgColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk)
            return -k;
        bgColor = c;
        return k;
    }
    case AttrLabelColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk)
            return -k;
        labelColor = c | 0xFF000000u;
        return k;
    }
    case AttrLabelling: {
        int32_t n = 0;
        if (!readInt(n) || n < 0 || n > 3)
            return -k;
        labelling = n;
        return k;
    }
    case AttrDistances:
        distances.addNames(value);
        return k;
    case AttrClusters: {
        int32_t n = 0;
        if (!readInt(n) || n < 0 || n > 128)
            return -k;
        clusters = n;
        return k;
    }
    case AttrSkyboxName:
        if (value.isEmpty())
            return -k;
        skyboxName = value;
        return k;
    case AttrSkyboxBrightness: {
        float f = 0.0f;
        if (!readFloat(f) || !(f > 0.0f) || f > 1.0f)
            return -k;
        skyboxBrightness = f;
        return k;
    }
    case AttrScale: {
        float f = 0.0f;
        if (!readFloat(f) || !(f > 0.0f))
            return -k;
        scale = f;
        return k;
    }
    case AttrLabelFactor: {
        float f = 0.0f;
        if (!readFloat(f) || !(f >= 0.1f && f <= 100.0f))
            return -k;
        labelFactor = f;
        return k;
    }
    case AttrSceneryLevel: {
        int32_t n = 0;
        if (!readInt(n) || n < 0 || n > 256)
            return -k;
        sceneryLevel = n;
        return k;
    }
    case AttrCloudSize: {
        float f = 0.0f;
        if (!readFloat(f) || !(f > 0.0f))
            return -k;
        cloudSize = f;
        return k;
    }
    case AttrCloudGiants: {
        float f = 0.0f;
        if (!readFloat(f) || !(f >= 0.0f && f <= 1.0f))
            return -k;
        cloudGiants = f;
        return k;
    }
    default:
        return 0;
    }
}

int MapDocument::applyChild(XmlElement& child, Text& messages)
{
    for (const ChildTag& row : childTags) {
        if (child.name.equals(row.tag))
            return (this->*row.build)(child, messages);
    }
    return 0;
}

void MapDocument::placeStellar(std::unique_ptr<StellarObject> object)
{
    if (object->isUnplaced()) {
        unplacedObjects.push_back(std::move(object));
        return;
    }
    auto index = static_cast<uint32_t>(stellarObjects.size());
    StellarObject* placed = object.get();
    stellarObjects.push_back(std::move(object));
    indexObject(*placed, index);
}

void MapDocument::indexObject(const StellarObject& object, uint32_t index)
{
    // The keys must cover every name matchesName can accept; where the map does not know all of
    // them (classes other than star systems and galaxies), the object is tried in document order
    // instead.
    auto add = [this, index](const char* upper) { nameIndex_.add(ObjectNameIndex::hashUpper(upper), index); };
    if (object.classCode() == 2) {
        static_cast<const Galaxy&>(object).forEachNameKey(add);
        return;
    }
    if (object.classCode() != 1) {
        unindexed_.push_back(index);
        return;
    }
    for (int i = 0; i < object.names.count(); ++i)
        add(object.names.upperAt(i));
    const auto& system = static_cast<const StarSystem&>(object);
    for (const auto& sun : system.suns) {
        for (int i = 0; i < sun->names.count(); ++i)
            add(sun->names.upperAt(i));
    }
    for (const auto& planet : system.planets)
        forEachPlanetName(*planet, add);
}

int MapDocument::buildSystem(XmlElement& child, Text& messages)
{
    auto system = std::make_unique<StarSystem>(child, messages, library_.get());
    if (!system->valid)
        return -ChildSystem;
    placeStellar(std::move(system));
    return ChildSystem;
}

int MapDocument::buildGalaxy(XmlElement& child, Text& messages)
{
    auto galaxy = std::make_unique<Galaxy>(child, messages, library_.get());
    if (!galaxy->valid)
        return -ChildGalaxy;
    placeStellar(std::move(galaxy));
    return ChildGalaxy;
}

int MapDocument::buildSphere(XmlElement& child, Text& messages)
{
    auto volume = std::make_unique<Volume>(child, messages, Volume::ShapeSphere, library_.get(), this);
    if (!volume->valid)
        return -ChildSphere;
    volumes.push_back(std::move(volume));
    return ChildSphere;
}

int MapDocument::buildEllipsoid(XmlElement& child, Text& messages)
{
    auto volume = std::make_unique<Volume>(child, messages, Volume::ShapeEllipsoid, library_.get(), this);
    if (!volume->valid)
        return -ChildEllipsoid;
    volumes.push_back(std::move(volume));
    return ChildEllipsoid;
}

int MapDocument::buildLine(XmlElement& child, Text& messages)
{
    auto line = std::make_unique<LinePiece>(child, messages, this,
                                            LinePiece::MaxSplitPieces - splitLinePieces_);
    if (!line->valid)
        return -ChildLine;
    splitLinePieces_ += line->subdivisions;
    lines.push_back(std::move(line));
    return ChildLine;
}

int MapDocument::buildLabel(XmlElement& child, Text& messages)
{
    auto label = std::make_unique<Label>(child, messages, this);
    if (!label->valid)
        return -ChildLabel;
    labels.push_back(std::move(label));
    return ChildLabel;
}

int MapDocument::buildLibrary(XmlElement& child, Text& messages)
{
    return library_->readElement(child, messages) ? ChildLibrary : -ChildLibrary;
}

int MapDocument::buildPhase(XmlElement& child, Text& messages)
{
    Text text;
    if (!singleText(child, text)) {
        messages.append("<phase> muss normalen Text enthalten.\n");
        return -ChildPhase;
    }
    text.trim();
    phaseTexts.push_back(text);
    return ChildPhase;
}

int MapDocument::buildClusters(XmlElement& child, Text& messages)
{
    if (clusterTableGiven) {
        messages.append("<clusters> darf nur einmal definiert werden\n");
        return -ChildClusters;
    }
    if (clusters <= 0) {
        messages.append("<clusters> ohne Vorab-Attribut cluster in <sxmap>\n");
        return -ChildClusters;
    }
    Text text;
    if (!singleText(child, text)) {
        messages.append("<clusters> muss eine Liste von Cluster-Nummern enthalten.\n");
        return -ChildClusters;
    }
    const size_t n = static_cast<size_t>(clusters);
    clusterTable.assign(n * n, 0);
    clusterTableGiven = true;
    const char* p = text.c_str();
    for (size_t i = 0; i < n * n; ++i) {
        while (isWhitespace(*p))
            ++p;
        if (*p == '\0') {
            messages.append("zu wenig Cluster-Nummern\n");
            return -ChildClusters;
        }
        int32_t number = 0;
        const char* end = nullptr;
        if (parseInt(p, number, &end) != ParseOk || number < 0) {
            messages.append("Syntax-Fehler bei einer Cluster-Nummer\n");
            return -ChildClusters;
        }
        clusterTable[i] = number;
        p = end;
    }
    while (isWhitespace(*p))
        ++p;
    if (*p != '\0') {
        messages.append("zu viele Cluster-Nummern\n");
        return -ChildClusters;
    }
    return ChildClusters;
}

int MapDocument::buildSplash(XmlElement& child, Text& messages)
{
    int kindOfText = richTextKind(child);
    if (kindOfText != 1 && kindOfText != -1) {
        messagePrefix(*element_, messages);
        messages.append("unerlaubte Tags\n");
        return -2;
    }
    splash = child.clone();
    return ChildSplash;
}

int MapDocument::buildScenery(XmlElement& child, Text& messages)
{
    std::unique_ptr<Scenery> scenery = Scenery::create(child, messages, library_.get(), *this);
    if (scenery == nullptr)
        return -ChildScenery;
    sceneryObjects.push_back(std::move(scenery));
    return ChildScenery;
}

int MapDocument::buildScript(XmlElement& child, Text& messages)
{
    auto script = std::make_unique<Script>(child, messages, *this, library_.get());
    if (!script->valid)
        return -ChildScript;
    scripts.push_back(std::move(script));
    return ChildScript;
}

StellarObject* MapDocument::findObject(const char* objectName) const
{
    if (objectName == nullptr)
        return nullptr;
    const size_t count = stellarObjects.size();
    size_t candidate = count;
    int64_t found = nameIndex_.find(ObjectNameIndex::hashName(objectName));
    if (found >= 0) {
        candidate = static_cast<size_t>(found);
        if (!stellarObjects[candidate]->matchesName(objectName)) {
            // Another name with the same hash: search in document order.
            for (const auto& object : stellarObjects) {
                if (object->matchesName(objectName))
                    return object.get();
            }
            return nullptr;
        }
    }
    // An object the index does not cover may come before the candidate.
    for (uint32_t index : unindexed_) {
        if (index >= candidate)
            break;
        if (stellarObjects[index]->matchesName(objectName))
            return stellarObjects[index].get();
    }
    return candidate < count ? stellarObjects[candidate].get() : nullptr;
}

bool MapDocument::resolvePosition(const Text& text, Vec3& out) const
{
    float p[3];
    if (parsePosition(text.c_str(), p)) {
        out = {p[0], p[1], p[2]};
        return true;
    }
    const StellarObject* object = findObject(text);
    if (object == nullptr)
        return false;
    out = object->position;
    return true;
}

const char* MapDocument::phaseName(int i) const
{
    if (i < 0 || i >= phases || i >= static_cast<int>(phaseTexts.size()))
        return nullptr;
    return phaseTexts[static_cast<size_t>(i)].c_str();
}

void MapDocument::collectSearchEntries(SearchIndex& index) const
{
    for (const auto& object : stellarObjects)
        object->collectSearchEntries(index);
    for (const auto& object : unplacedObjects)
        object->collectSearchEntries(index);
}

StellarObject* MapDocument::nearestObject(const Vec3& point) const
{
    StellarObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& object : stellarObjects) {
        if (object->isFake())
            continue;
        float d = lengthSquared(object->position - point);
        if (best == nullptr || d < bestDistance) {
            best = object.get();
            bestDistance = d;
        }
    }
    return best;
}

StellarObject* MapDocument::findAtPosition(const Vec3& point) const
{
    for (const auto& object : stellarObjects) {
        if (object->position == point)
            return object.get();
    }
    return nullptr;
}

void MapDocument::resetLabelSlots()
{
    for (const auto& object : stellarObjects) {
        object->node.labels[0].state = 0;
        object->node.labels[1].state = 0;
    }
}

void MapDocument::volumeNamesContaining(const Vec3& point, NameList& out) const
{
    for (const auto& volume : volumes) {
        if (volume->containsPoint(point))
            out.addNames(volume->name);
    }
}

int MapDocument::updateExclusiveVolumes(uint32_t mask)
{
    return ::updateExclusiveVolumes(volumes, mask);
}

int MapDocument::assignToVolumes()
{
    return ::assignToVolumes(stellarObjects, volumes);
}

bool MapDocument::finish(Text& messages)
{
    // 1. Defaults that depend on the radius.
    if (!(radius > 0.0f))
        radius = 1.0f;
    if (!(rasterWidth > 0.0f))
        rasterWidth = static_cast<float>(0.2 * radius);
    if (minDistance == 0.0f)
        minDistance = static_cast<float>(0.005 * radius);
    if (maxDistance == 0.0f)
        maxDistance = static_cast<float>(7.0 * radius);
    if (!(maxDistance > minDistance))
        maxDistance = 2.0f * minDistance;
    if (view.x == 0.0f)
        view.x = 2.0f * radius;

    // 2. Scene units.
    highestPriority = 0;
    const float s = sceneScale();
    rasterWidth *= s;
    minDistance *= s;
    maxDistance *= s;

    // 3.
    distanceObjects.assign(static_cast<size_t>(distances.count()), nullptr);

    // 4. Centre.
    if (!centerName.isEmpty()) {
        const StellarObject* object = findObject(centerName);
        if (object == nullptr) {
            messagePrefix(*element_, messages);
            messages.append("center-Objekt ");
            messages.append(centerName);
            messages.append(" nicht gefunden\n");
            return false;
        }
        center = object->position;
    }

    // 5. Focus.
    if (!focusName.isEmpty()) {
        if (!focusName.equals("*")) {
            const StellarObject* object = findObject(focusName);
            if (object == nullptr) {
                messagePrefix(*element_, messages);
                messages.append("focus-Objekt ");
                messages.append(focusName);
                messages.append(" nicht gefunden\n");
                return false;
            }
            focus = object->position;
        }
        focus = (focus - center) * s;
    }

    // 6. Camera start.
    view = focus + fromSpherical(s * view.x, view.y, view.z);

    // 7. Goto targets of the unplaced objects.
    for (const auto& object : unplacedObjects) {
        if (object->gotoName.isEmpty())
            continue;
        StellarObject* target = findObject(object->gotoName);
        if (target == nullptr) {
            messages.append("goto-Objekt '");
            messages.append(object->gotoName);
            messages.append("' von '");
            messages.append(object->displayName());
            messages.append("' nicht gefunden\n");
            return false;
        }
        object->gotoTarget = target;
    }

    // 8. Placed objects: affiliations, scene units, bounds, home, distances, priority. The home
    // is the first placed object with that name, which the name index finds directly.
    if (!homeName.isEmpty())
        homeObject = findObject(homeName);
    NameMap<StellarObject> affiliationIndex(101);
    bool first = true;
    for (const auto& object : stellarObjects) {
        if (!object->affiliation.isEmpty()) {
            StellarObject* known = affiliationIndex.findOrInsert(object->affiliation, object.get(), false);
            if (known != nullptr) {
                object->affiliationIndex = known->affiliationIndex;
            } else {
                object->affiliationIndex = static_cast<int>(affiliationNames.size());
                affiliationNames.push_back(object->affiliation);
                if (!isDigit(object->affiliation.first()))
                    ++namedAffiliationCount;
            }
        }
        object->toScene(center, s);
        if (first) {
            boundsMin = boundsMax = object->position;
            first = false;
        } else {
            extendBounds(object->position, boundsMin, boundsMax);
        }
        int d = object->distanceIndex(distances);
        if (d >= 0 && d < static_cast<int>(distanceObjects.size()))
            distanceObjects[static_cast<size_t>(d)] = object.get();
        if (object->priority > highestPriority)
            highestPriority = object->priority;
    }

    // 9. Home.
    if (homeObject == nullptr) {
        if (!homeName.isEmpty()) {
            messagePrefix(*element_, messages);
            messages.append("home-Objekt ");
            messages.append(homeName);
            messages.append(" nicht gefunden\n");
            return false;
        }
        if (!stellarObjects.empty() && !stellarObjects.front()->isFake())
            homeObject = stellarObjects.front().get();
    }

    // 10. Affiliation colours: the given ones first, then random colours that are not too dark.
    while (affiliationColors.size() < affiliationNames.size()) {
        Vec3 c;
        do {
            c.x = random01();
            c.y = random01();
            c.z = random01();
        } while (c.x * c.x + c.y * c.y + c.z * c.z < 0.1f);
        affiliationColors.push_back(c);
    }
    affiliationPackedColors.clear();
    for (const Vec3& c : affiliationColors)
        affiliationPackedColors.push_back(vecToColour(c, 0));

    // 11. Scenery, volumes, lines (split into their pieces), labels and scripts go to scene
    // units with their classes.
    for (const auto& scenery : sceneryObjects)
        scenery->toScene(center, s);
    for (const auto& volume : volumes)
        volume->toScene(center, s);
    const size_t documentLines = lines.size();
    for (size_t i = 0; i < documentLines; ++i) {
        lines[i]->toScene(center, s);
        lines[i]->splitLine(lines);
    }
    for (const auto& label : labels)
        label->toScene(center, s);
    for (const auto& script : scripts)
        script->transform(center, s);
    // The regions of influence of the first phase, as the viewer starts with it.
    updateExclusiveVolumes(phases < 2 ? 0xFFFFFFFFu : 1u);
    assignToVolumes();

    // 12. Cluster table.
    if (clusters > 0 && !clusterTableGiven) {
        const size_t n = static_cast<size_t>(clusters);
        clusterTable.resize(n * n);
        for (size_t k = 0; k < n * n; ++k)
            clusterTable[k] = static_cast<int>(k);
    }

    // 13. Compass marks.
    createCompassMarks();
    return true;
}

void MapDocument::createCompassMarks()
{
    static const struct {
        const char* letter;
        Vec3 position;
    } marks[4] = {
        {"N", {0.0f, 0.0f, -1.07f}},
        {"E", {-1.07f, 0.0f, 0.0f}},
        {"W", {1.07f, 0.0f, 0.0f}},
        {"S", {0.0f, 0.0f, 1.07f}},
    };
    compassMarks.clear();
    for (const auto& mark : marks) {
        auto system = std::make_unique<StarSystem>();
        system->displayTexts[0] = mark.letter;
        system->position = mark.position;
        system->setFlag(FlagFake, true);
        system->marker = StyleCompass;
        compassMarks.push_back(std::move(system));
    }
}

void MapDocument::writeInfo(Text& out, bool formatted, int sceneryDetail) const
{
    const char* labelTab = formatted ? "\t" : "\t\t";
    if (!name.isEmpty()) {
        out.append("Karte:\t");
        if (formatted) {
            out.append(static_cast<char>(MarkupBold));
            out.append(name);
            out.append(static_cast<char>(MarkupRegular));
        } else {
            out.append('\t');
            out.append(name);
        }
        out.append('\n');
    }
    if (!version.isEmpty() || !date.isEmpty()) {
        out.append("Version:");
        out.append(labelTab);
        out.append(version);
        if (!version.isEmpty() && !date.isEmpty())
            out.append(" / ");
        out.append(date);
        out.append('\n');
    }
    if (!author.isEmpty()) {
        out.append("Autor:");
        out.append(labelTab);
        out.append(author);
        out.append('\n');
    }
    if (!copyright.isEmpty()) {
        out.append("Copyright: \t");
        out.append(copyright);
        out.append('\n');
    }
    if (typeGiven) {
        out.append("Typ:");
        out.append(labelTab);
        if (kind == KindUniverse)
            out.append("Universum/Ausschnitt");
        else if (galaxySubtype == SubtypeSpiral)
            out.append("Spiralgalaxis");
        else if (galaxySubtype == SubtypeElliptic)
            out.append("elliptischer Sternhaufen");
        else
            out.append("Galaxis");
        out.append('\n');
    }
    out.append("Radius:");
    out.append(labelTab);
    appendLightYears(out, radius);
    out.append('\n');
    if (rasterWidth > 0.0f) {
        out.append("Rasterbreite:\t");
        appendLightYears(out, static_cast<double>(rasterWidth) * radius);
        out.append('\n');
    }
    auto countLine = [&out](const char* label, size_t count) {
        out.append(label);
        appendUnsigned(out, static_cast<uint32_t>(count));
        out.append('\n');
    };
    if (!stellarObjects.empty())
        countLine("stellare Objekte:\t", stellarObjects.size());
    if (!unplacedObjects.empty())
        countLine("unplatzierte Objekte:\t", unplacedObjects.size());
    if (!sceneryObjects.empty()) {
        out.append("Szenerie-Objekte:\t");
        appendUnsigned(out, static_cast<uint32_t>(sceneryObjects.size()));
        out.append(" (");
        appendSceneryElementCount(out, sceneryObjects, sceneryDetail);
        out.append(")\n");
    }
    if (!volumes.empty())
        countLine("Drahtmodelle:\t", volumes.size());
    if (!lines.empty())
        countLine("Linienst\xFC" "cke:\t", lines.size());
    if (phases > 0) {
        out.append("Phasen:");
        out.append(labelTab);
        appendInt(out, phases);
        out.append('\n');
    }
}
