/*
 * Turns the root element of a map into a MapDocument and answers queries on the result. The
 * constructor runs loadElement, which brings attributes to the attribute table and children to the
 * builders named in childTags. These fill the object, volume, line, label and script lists in
 * document order. finish then fills in defaults, resolves the names kept as text and moves
 * positions to scene units, so it has to follow the loading and run once. Lookups by name go
 * through a hash index that is filled as each object is placed.
 */
#include "mapdoc/MapDocument.h"

#include "foundation/Colour.h"
#include "foundation/NumberFormat.h"
#include "foundation/Random.h"
#include "mapdoc/Galaxy.h"
#include "mapdoc/ElementValues.h"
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
#include "xml/NameMap.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>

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

// Attribute numbers start at 1, so k has to lie in 1..64: number 1 gives bit 0, number 3 gives the
// value 4. LinePiece.h builds its mask of required attributes the same way.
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
    // A word with '#' is not looked up as a name. Names are tried before the digit check because
    // they may hold letters outside the hexadecimal range; the colour handed out is still the one
    // from parseColor, and `named` just receives the lookup's result.
    if (word.first() != '#' && lookupColourName(word.c_str(), named)) {
        out = colour;
        return true;
    }
    // Skips one leading '#', then refuses the word at the first character that is not a
    // hexadecimal digit: "ff00zz" fails at the first 'z'.
    for (const char* p = word.c_str() + (word.first() == '#' ? 1 : 0); *p != '\0'; ++p) {
        if (!CharClass::has(*p, CharClass::Digit | CharClass::HexLetter))
            return false;
    }
    out = colour;
    return true;
}

// Calls visit for the planet's own names and then goes down into its moons, and their moons, by
// recursion. The names are passed in their upper form, which is what hashUpper in indexObject
// expects.
template <class Visit>
void forEachPlanetName(const Planet& planet, const Visit& visit)
{
    for (int i = 0; i < planet.names.count(); ++i)
        visit(planet.names.upperAt(i));
    for (const auto& moon : planet.moons)
        forEachPlanetName(*moon, visit);
}

} // namespace

// element_ has to be set before loadElement, since buildSplash and later finish pass it to
// messagePrefix; it is cleared at the end because the root element belongs to the caller. A false
// result from finish makes the map invalid.
MapDocument::MapDocument(XmlElement& root, Text& messages, const Settings& userSettings)
    : mapSettings(userSettings)
{
    element_ = &root;
    library_ = std::make_unique<Library>();
    loadElement(root, messages, bit(AttrName) | bit(AttrCenter) | bit(AttrRadius));
    // The library serves the builders during loading, so it is released before finish, and no step
    // of finish may use library_.
    library_.reset();
    if (!finish(messages))
        valid = false;
    element_ = nullptr;
}

MapDocument::~MapDocument() = default;

const AttributeTable<MapDocument>& MapDocument::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    using M = MapDocument;
    // Built once, on the first call. The rows carry no number of their own and the table is given
    // just AttrName as its start, so a row's place decides its k. Handlers such as
    // applyDistanceLimit compare k with the Attr constants, so a new row needs its constant at the
    // same place. Custom rows have no limits here; their handlers check the value themselves.
    static const AttributeTable<MapDocument> table(AttrName, {
        {"name", R::Text, {}, &M::name},
        {"type", R::Custom, {}, &M::applyType},
        {"author", R::Text, {}, &M::author},
        {"copyright", R::Text, {}, &M::copyright},
        {"version", R::Text, {}, &M::version},
        {"date", R::Text, {}, &M::date},
        {"home", R::Text, {}, &M::homeName},
        {"center", R::Custom, {}, &M::applyCentre},
        {"radius", R::Float, L::above(0), &M::radius},
        {"rasterWidth", R::Float, L::atLeast(0).finite(), &M::rasterWidth},
        {"showRaster", R::Bool, {}, &M::storeBoolSetting},
        {"view", R::Vector, L::anyFinite(), &M::view},
        {"focus", R::Custom, {}, &M::applyFocus},
        {"starSize", R::Custom, {}, &M::applyStarSize},
        {"priority", R::Int, L::atLeast(0), &M::storeIntSetting},
        {"minDistance", R::Custom, {}, &M::applyDistanceLimit},
        {"maxDistance", R::Custom, {}, &M::applyDistanceLimit},
        {"showNEWS", R::Bool, {}, &M::storeBoolSetting},
        {"showCoordSys", R::Bool, {}, &M::storeBoolSetting},
        {"showLines", R::Bool, {}, &M::storeBoolSetting},
        {"showUplines", R::Bool, {}, &M::storeBoolSetting},
        {"showLabels", R::Bool, {}, &M::storeBoolSetting},
        {"showHalos", R::Bool, {}, &M::storeBoolSetting},
        {"showTransparentScenery", R::Bool, {}, &M::storeBoolSetting},
        {"sceneryColor", R::Colour, {}, &M::sceneryColor},
        {"showVolumes", R::Bool, {}, &M::storeBoolSetting},
        {"showFilledVolumes", R::Bool, {}, &M::storeBoolSetting},
        {"subdivisions", R::Int, L::between(0, 5), &M::storeIntSetting},
        {"showLegendVolumes", R::Bool, {}, &M::storeBoolSetting},
        {"showLegendAffiliations", R::Bool, {}, &M::storeBoolSetting},
        {"phases", R::Int, L::atLeast(0), &M::phases},
        {"colors", R::Custom, {}, &M::applyColours},
        {"bgColor", R::Colour, {}, &M::bgColor},
        {"labelColor", R::Colour, {}, &M::storeLabelColour},
        {"labelling", R::Int, L::between(0, 3), &M::labelling},
        {"distances", R::Names, {}, &M::distances},
        {"infoInfluence", R::Bool, {}, &M::storeBoolSetting},
        {"infoQuadrant", R::Bool, {}, &M::storeBoolSetting},
        {"clusters", R::Int, L::between(0, 128), &M::clusters},
        {"showSkybox", R::Bool, {}, &M::storeBoolSetting},
        {"skyboxName", R::Text, L::notEmpty(), &M::skyboxName},
        {"skyboxBrightness", R::Float, L::aboveUpTo(0, 1), &M::skyboxBrightness},
        {"scale", R::Float, L::above(0), &M::scale},
        {"labelFactor", R::Float, L::between(0.1f, 100.0f), &M::labelFactor},
        {"sceneryLevel", R::Int, L::between(0, 256), &M::sceneryLevel},
        {"cloudSize", R::Float, L::above(0), &M::cloudSize},
        {"cloudGiants", R::Float, L::between(0, 1), &M::cloudGiants},
    });
    return table;
}

const char* MapDocument::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult MapDocument::applyAttribute(const Text& attribute, const Text& value)
{
    return attributes().apply(*this, attribute, value);
}

// Plain "galaxy" resets the subtype, so a repeated attribute leaves nothing of an earlier one.
// "universe" leaves the subtype alone, which does no harm in writeInfo because kind is tested
// first. An unknown word changes nothing, and typeGiven stays as it was.
bool MapDocument::applyType(const Text& value, int)
{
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
        return false;
    }
    typeGiven = true;
    return true;
}

namespace {

// A position, or else the name of an object (a text not empty once trimmed): 1 for a position,
// 0 for a name, -1 for neither or for a coordinate that is not finite.
int readPositionOrName(const Text& value, Vec3& position, Text& objectName)
{
    // Coordinates are tried first, so a text that reads as a position is not taken as a name.
    // Coordinates that are not finite give -1 at once and do not fall through to the name case.
    float p[3];
    if (parsePosition(value.c_str(), p)) {
        if (!isFiniteVec({p[0], p[1], p[2]}))
            return -1;
        position = {p[0], p[1], p[2]};
        return 1;
    }
    objectName = trimmed(value);
    return objectName.isEmpty() ? -1 : 0;
}

} // namespace

// A name is just stored here, because the object it means may come later in the document; finish
// looks it up. Coordinates clear the name, so that finish keeps them and does not replace them
// with an object's position.
bool MapDocument::applyCentre(const Text& value, int)
{
    const int r = readPositionOrName(value, center, centerName);
    if (r > 0)
        centerName.clear();
    return r >= 0;
}

bool MapDocument::applyFocus(const Text& value, int)
{
    const int r = readPositionOrName(value, focus, focusName);
    // Unlike the centre, the focus needs a mark that coordinates were given: finish leaves the
    // focus alone when focusName is empty, and converts the coordinates to scene units when it is
    // "*".
    if (r > 0)
        focusName = "*";
    return r >= 0;
}

bool MapDocument::applyStarSize(const Text& value, int)
{
    // Three factors, or one for the first of them.
    float p[3];
    // Works on a copy, so a refused value leaves starSize untouched and a single factor keeps the
    // other two: "2" turns (1, 3, 4) into (2, 3, 4).
    Vec3 size = starSize;
    if (parseVector(value.c_str(), p) == ParseOk) {
        size = {p[0], p[1], p[2]};
    } else {
        float f = 0.0f;
        if (parseFloat(value.c_str(), f) != ParseOk)
            return false;
        size.x = f;
    }
    // The comparisons are written as a negated "greater than" so that NaN is refused along with
    // zero and negative factors.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || !isFiniteVec(size))
        return false;
    starSize = size;
    return true;
}

// The two limits may come in either order, so each is checked against the other once that one is
// above 0. With maxDistance 10 stored, minDistance 10 is refused, as 10 < 10 is false. A value of
// 0 is accepted but counts as not given, and finish replaces it by a default.
bool MapDocument::applyDistanceLimit(const Text& value, int k)
{
    // Neither below 0 (nor NaN); the minimum below the maximum where both are given.
    float f = 0.0f;
    if (parseFloat(value.c_str(), f) != ParseOk || !(f >= 0.0f))
        return false;
    if (k == AttrMinDistance) {
        if (maxDistance > 0.0f && !(f < maxDistance))
            return false;
        minDistance = f;
    } else {
        if (minDistance > 0.0f && !(f > minDistance))
            return false;
        maxDistance = f;
    }
    return true;
}

void MapDocument::storeBoolSetting(const AttributeValue& value, int k)
{
    // The attribute has the name of the setting it overrides.
    mapSettings.setBool(Settings::indexOfBool(attributeName(k)), value.flag);
}

// Serves the rows "priority" and "subdivisions"; any k other than AttrPriority goes to
// subdivisions, so a further integer setting needs its own case here.
void MapDocument::storeIntSetting(const AttributeValue& value, int k)
{
    const auto n = static_cast<int32_t>(value.number);
    mapSettings.setInt(k == AttrPriority ? IntSetting::stdPriority : IntSetting::subdivisions, n);
}

// A colour's place in the list is the affiliationIndex it belongs to: "#ff0000 #00ff00" colours
// the first two affiliations met among the placed objects. finish draws random colours for those
// beyond the list. A value with no words leaves count at 0 and is refused.
bool MapDocument::applyColours(const Text& value, int)
{
    // Colours separated by whitespace; a repeated attribute replaces the earlier list.
    affiliationColors.clear();
    const char* p = value.c_str();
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
            return false;
        affiliationColors.push_back(colourToVec(c));
        ++count;
    }
    return count > 0;
}

void MapDocument::storeLabelColour(const AttributeValue& value, int)
{
    // Sets the top byte to 0xFF whatever the value had there: 0x00336699 becomes 0xFF336699.
    labelColor = value.bits | 0xFF000000u;
}

ApplyResult MapDocument::applyChild(XmlElement& child, Text& messages)
{
    for (const ChildTag& row : childTags) {
        if (child.name.equals(row.tag))
            return (this->*row.build)(child, messages);
    }
    return ApplyResult::unknown();
}

// Unplaced objects go to a list of their own and get no index entry, so findObject does not return
// them. For the others, the number given to indexObject is the position in stellarObjects; taking
// an object out of that vector or inserting one before others would make the index point to wrong
// objects.
void MapDocument::placeStellar(std::unique_ptr<StellarObject> object)
{
    if (object->isUnplaced()) {
        unplacedObjects.push_back(std::move(object));
        return;
    }
    auto index = static_cast<uint32_t>(stellarObjects.size());
    // The plain pointer is taken before the move, which leaves `object` empty; indexing needs the
    // object after that.
    StellarObject* placed = object.get();
    stellarObjects.push_back(std::move(object));
    indexObject(*placed, index);
}

// The class code decides the static_cast: 2 is a Galaxy, 1 a StarSystem. A system is entered under
// its own names and those of its suns, planets and moons, so a planet's name leads findObject to
// the system. unindexed_ grows in ascending order because placeStellar appends, and findObject
// relies on that order.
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

ApplyResult MapDocument::buildSystem(XmlElement& child, Text& messages)
{
    auto system = std::make_unique<StarSystem>(child, messages, library_.get());
    // An invalid system is destroyed on return and reaches neither the list nor the name index.
    // The other builders that make an object follow the same pattern.
    if (!system->valid)
        return ApplyResult::refused(ChildSystem);
    placeStellar(std::move(system));
    return ApplyResult::taken(ChildSystem);
}

ApplyResult MapDocument::buildGalaxy(XmlElement& child, Text& messages)
{
    auto galaxy = std::make_unique<Galaxy>(child, messages, library_.get());
    if (!galaxy->valid)
        return ApplyResult::refused(ChildGalaxy);
    placeStellar(std::move(galaxy));
    return ApplyResult::taken(ChildGalaxy);
}

// Spheres and ellipsoids differ just in the shape passed on and share one volumes list in document
// order.
ApplyResult MapDocument::buildSphere(XmlElement& child, Text& messages)
{
    auto volume = std::make_unique<Volume>(child, messages, Volume::ShapeSphere, library_.get(), this);
    if (!volume->valid)
        return ApplyResult::refused(ChildSphere);
    volumes.push_back(std::move(volume));
    return ApplyResult::taken(ChildSphere);
}

ApplyResult MapDocument::buildEllipsoid(XmlElement& child, Text& messages)
{
    auto volume = std::make_unique<Volume>(child, messages, Volume::ShapeEllipsoid, library_.get(), this);
    if (!volume->valid)
        return ApplyResult::refused(ChildEllipsoid);
    volumes.push_back(std::move(volume));
    return ApplyResult::taken(ChildEllipsoid);
}

// The line is told how much of the common splitting budget is left. The subtraction cannot wrap as
// long as LinePiece refuses more subdivisions than that. After a line with 1,000,000 subdivisions,
// 48,576 of the 1,048,576 remain. A refused line uses up nothing.
ApplyResult MapDocument::buildLine(XmlElement& child, Text& messages)
{
    auto line = std::make_unique<LinePiece>(child, messages, this,
                                            LinePiece::MaxSplitPieces - splitLinePieces_);
    if (!line->valid)
        return ApplyResult::refused(ChildLine);
    splitLinePieces_ += line->subdivisions;
    lines.push_back(std::move(line));
    return ApplyResult::taken(ChildLine);
}

ApplyResult MapDocument::buildLabel(XmlElement& child, Text& messages)
{
    auto label = std::make_unique<Label>(child, messages, this);
    if (!label->valid)
        return ApplyResult::refused(ChildLabel);
    labels.push_back(std::move(label));
    return ApplyResult::taken(ChildLabel);
}

// Makes no object of its own: the element is read into the one library_ whose pointer the systems,
// galaxies, volumes, scenery and scripts receive.
ApplyResult MapDocument::buildLibrary(XmlElement& child, Text& messages)
{
    return ApplyResult::of(library_->readElement(child, messages), ChildLibrary);
}

// The texts are kept in document order, so the first <phase> is phase 0 for phaseName. Their
// number is not compared with the `phases` attribute here; phaseName does that when asked.
ApplyResult MapDocument::buildPhase(XmlElement& child, Text& messages)
{
    Text text;
    if (!singleText(child, text)) {
        messages.append("<phase> muss normalen Text enthalten.\n");
        return ApplyResult::refused(ChildPhase);
    }
    text.trim();
    phaseTexts.push_back(text);
    return ApplyResult::taken(ChildPhase);
}

ApplyResult MapDocument::buildClusters(XmlElement& child, Text& messages)
{
    if (clusterTableGiven) {
        messages.append("<clusters> darf nur einmal definiert werden\n");
        return ApplyResult::refused(ChildClusters);
    }
    // The attribute gives the side length of the table, so it must be stored before this child is
    // read. The attribute table limits it to 128, which keeps n * n at 16,384 or less.
    if (clusters <= 0) {
        messages.append("<clusters> ohne Vorab-Attribut cluster in <sxmap>\n");
        return ApplyResult::refused(ChildClusters);
    }
    Text text;
    if (!singleText(child, text)) {
        messages.append("<clusters> muss eine Liste von Cluster-Nummern enthalten.\n");
        return ApplyResult::refused(ChildClusters);
    }
    const size_t n = static_cast<size_t>(clusters);
    clusterTable.assign(n * n, 0);
    // Set before the numbers are read, so a second <clusters> is refused even when this one fails,
    // and finish does not put its default table over it.
    clusterTableGiven = true;
    const char* p = text.c_str();
    // Reads exactly n * n numbers: with clusters 2, the text "0 1 2 3" fills the table and "0 1 2"
    // ends in the message about too few. parseInt reports where it stopped, and the next number is
    // read from there.
    for (size_t i = 0; i < n * n; ++i) {
        while (isWhitespace(*p))
            ++p;
        if (*p == '\0') {
            messages.append("zu wenig Cluster-Nummern\n");
            return ApplyResult::refused(ChildClusters);
        }
        int32_t number = 0;
        const char* end = nullptr;
        if (parseInt(p, number, &end) != ParseOk || number < 0) {
            messages.append("Syntax-Fehler bei einer Cluster-Nummer\n");
            return ApplyResult::refused(ChildClusters);
        }
        clusterTable[i] = number;
        p = end;
    }
    // White space after the last number is allowed; anything else counts as a surplus number.
    while (isWhitespace(*p))
        ++p;
    if (*p != '\0') {
        messages.append("zu viele Cluster-Nummern\n");
        return ApplyResult::refused(ChildClusters);
    }
    return ApplyResult::taken(ChildClusters);
}

ApplyResult MapDocument::buildSplash(XmlElement& child, Text& messages)
{
    int kindOfText = richTextKind(child);
    if (kindOfText != 1 && kindOfText != -1) {
        messagePrefix(*element_, messages);
        messages.append("unerlaubte Tags\n");
        return ApplyResult::malformed();
    }
    // The child belongs to the XML tree of the caller, so the map keeps a copy. A second <splash>
    // replaces the first.
    splash = child.clone();
    return ApplyResult::taken(ChildSplash);
}

ApplyResult MapDocument::buildScenery(XmlElement& child, Text& messages)
{
    std::unique_ptr<Scenery> scenery = Scenery::create(child, messages, library_.get(), *this);
    // Scenery comes from a factory, which reports refusal by a null pointer in place of the
    // `valid` flag tested in the other builders.
    if (scenery == nullptr)
        return ApplyResult::refused(ChildScenery);
    sceneryObjects.push_back(std::move(scenery));
    return ApplyResult::taken(ChildScenery);
}

ApplyResult MapDocument::buildScript(XmlElement& child, Text& messages)
{
    auto script = std::make_unique<Script>(child, messages, *this, library_.get());
    if (!script->valid)
        return ApplyResult::refused(ChildScript);
    scripts.push_back(std::move(script));
    return ApplyResult::taken(ChildScript);
}

// Returns the first match in document order, which relies on nameIndex_.find giving the lowest
// index stored under a hash. The hash yields one candidate, and objects outside the index are
// tried before it. With candidate 7 and unindexed_ {3, 9}, object 3 is tested, 9 ends the loop and
// 7 is returned. Without a hit, candidate equals count, so the loop goes through all of
// unindexed_.
StellarObject* MapDocument::findObject(const char* objectName) const
{
    if (objectName == nullptr)
        return nullptr;
    const size_t count = stellarObjects.size();
    size_t candidate = count;
    int64_t found = nameIndex_.find(ObjectNameIndex::hashName(objectName));
    if (found >= 0) {
        candidate = static_cast<size_t>(found);
        // Equal hashes do not prove equal names, so the candidate has to confirm the match itself.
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
        // Coordinates beyond the float range are no place to stand.
        if (!isFiniteVec({p[0], p[1], p[2]}))
            return false;
        out = {p[0], p[1], p[2]};
        return true;
    }
    // Finds just the objects placed so far, so a name resolved during loading has to belong to an
    // earlier element.
    const StellarObject* object = findObject(text);
    if (object == nullptr)
        return false;
    out = object->position;
    return true;
}

// Null stands for a phase outside the declared range as well as for one without a text: with
// phases 3 and two <phase> elements, i = 2 gives null.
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

// Compares squared distances, which order the objects as the distances would without the square
// root. On a tie the earlier object stays, and the result is null if there is no object that is
// not fake.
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

// The first object in document order wins. Fake objects count here, unlike in nearestObject.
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

// The point has to be in scene units, like the volumes after finish. Where volumes overlap, the
// names of each one containing the point are added, in document order.
void MapDocument::volumeNamesContaining(const Vec3& point, NameList& out) const
{
    for (const auto& volume : volumes) {
        if (volume->containsPoint(point))
            out.addNames(volume->name);
    }
}

int MapDocument::updateExclusiveVolumes(uint32_t mask)
{
    // The leading :: is needed: without it the member of the same name hides the free function and
    // the call would not compile with these arguments.
    return ::updateExclusiveVolumes(volumes, mask);
}

int MapDocument::assignToVolumes()
{
    return ::assignToVolumes(stellarObjects, volumes);
}

// The order of the steps matters. Defaults are worked out in document units before the scaling,
// and centre and focus read object positions before step 8 converts them. A false return stops
// halfway, with later steps undone and some values already scaled.
bool MapDocument::finish(Text& messages)
{
    // 1. Defaults that depend on the radius.
    if (!(radius > 0.0f))
        radius = 1.0f;
    // With radius 1000 and nothing else given, the raster width becomes 200, minDistance 5 and
    // maxDistance 7000, all still in document units.
    if (!(rasterWidth > 0.0f))
        rasterWidth = static_cast<float>(0.2 * radius);
    if (minDistance == 0.0f)
        minDistance = static_cast<float>(0.005 * radius);
    if (maxDistance == 0.0f)
        maxDistance = static_cast<float>(7.0 * radius);
    // applyDistanceLimit compares given values with each other, but a given one may still clash
    // with a default. With radius 1000 and minDistance 8000, the default maximum of 7000 is too
    // small and becomes 16,000.
    if (!(maxDistance > minDistance))
        maxDistance = 2.0f * minDistance;
    // view.x is the camera's distance from the focus, as step 6 shows, and 0 counts as not given.
    if (view.x == 0.0f)
        view.x = 2.0f * radius;

    // 2. Scene units.
    highestPriority = 0;
    const float s = sceneScale();
    // These three go to scene units here; radius itself stays in document units, and writeInfo
    // reads it that way.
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
        // The same conversion as for line ends: with centre (10, 0, 0) and s = 0.01, a focus at
        // (30, 0, 0) becomes (0.2, 0, 0).
        focus = (focus - center) * s;
    }

    // 6. Camera start.
    view = focus + fromSpherical(s * view.x, view.y, view.z);

    // 7. Goto targets of the unplaced objects.
    for (const auto& object : unplacedObjects) {
        if (object->gotoName.isEmpty())
            continue;
        // findObject searches the placed objects, so an unplaced object cannot be the target of
        // another one.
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
    // Maps each affiliation to the first object that has it. findOrInsert returns that object, or
    // null when it has just entered the present one, which then opens a new number. Objects with
    // affiliations A, B, A get the indices 0, 1, 0, and affiliationNames holds A and B.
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
        // Bounds are taken after toScene. The first object sets both corners, so the initial
        // corner values do not widen the box; without placed objects the corners stay as they
        // were.
        if (first) {
            boundsMin = boundsMax = object->position;
            first = false;
        } else {
            extendBounds(object->position, boundsMin, boundsMax);
        }
        // d is a place in the `distances` list, and a result outside that list is skipped. If
        // several objects match one entry, the last one stays; an entry without a match stays
        // null.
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
        // Without a home name the first placed object serves as home, unless it is fake; then
        // homeObject stays null, so users of it have to expect that.
        if (!stellarObjects.empty() && !stellarObjects.front()->isFake())
            homeObject = stellarObjects.front().get();
    }

    // 10. Affiliation colours: the given ones first, then random colours that are not too dark.
    while (affiliationColors.size() < affiliationNames.size()) {
        Vec3 c;
        // Draws again while the squared length is below 0.1: (0.1, 0.2, 0.2) gives 0.09 and is
        // rejected, (0.2, 0.2, 0.2) gives 0.12 and is kept.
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
    // splitLine appends to the same vector, so the count is fixed first. The new pieces are
    // already in scene units, and reaching them here would convert them twice. Access by index is
    // needed because appending can invalidate iterators. Two lines with 3 and 0 subdivisions end
    // as 5 entries after two rounds.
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
    // Needs objects and volumes in the same units, so it comes after both have been converted.
    assignToVolumes();

    // 12. Cluster table.
    if (clusters > 0 && !clusterTableGiven) {
        // Without a <clusters> element each cell gets its own position as its number: for clusters
        // 2 the table is 0, 1, 2, 3.
        const size_t n = static_cast<size_t>(clusters);
        clusterTable.resize(n * n);
        for (size_t k = 0; k < n * n; ++k)
            clusterTable[k] = static_cast<int>(k);
    }

    // 13. Compass marks.
    createCompassMarks();
    return true;
}

// The positions are written directly in scene units, so the marks must not go through toScene.
// They have their own list and are therefore out of reach for findObject and nearestObject.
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
    // Emptied first, so that a repeated call does not double the marks.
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
    // Plain output uses a second tab after the short labels to line up the values; the formatted
    // output needs one. Longer labels such as "Rasterbreite:" have one tab in both forms.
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
        // finish has scaled rasterWidth, so it is multiplied by radius for display, while radius
        // is printed as it stands. The cast makes the product a double.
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
    // Counts the pieces after splitting, so one <line> with 3 subdivisions counts as 4. The label
    // is written as two literals because a hexadecimal escape takes in every hexadecimal digit
    // that follows, and the 'c' would become part of it.
    if (!lines.empty())
        countLine("Linienst\xFC" "cke:\t", lines.size());
    if (phases > 0) {
        out.append("Phasen:");
        out.append(labelTab);
        appendInt(out, phases);
        out.append('\n');
    }
}
