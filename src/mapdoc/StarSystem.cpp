/*
 * Builds a star system from its element, from a library entry or from a chain of system files,
 * then derives what the document left open and writes the panel texts. Reading fills the suns and
 * planets through applyChild and gathers failures in `valid`. Only then does finish run, once,
 * because it needs the complete lists for masses, colour, body checks, main world and display
 * texts. The search and text methods afterwards only read this state.
 */
#include "mapdoc/StarSystem.h"

#include "foundation/Encoding.h"
#include "foundation/InstallDir.h"
#include "foundation/NumberFormat.h"
#include "mapdoc/Library.h"
#include "mapdoc/NameRegistry.h"
#include "mapdoc/SearchIndex.h"
#include "xml/ValueParsers.h"
#include "xml/XmlReader.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

enum SystemAttribute : int {
    // Numbering continues after the attributes of the base class; the rows of the table in
    // attributes() stand in the same order.
    AttrPlanets = StellarObject::StellarAttributeCount + 1, // 24
    AttrMainworld,
    AttrFile,
    AttrLookup,
    SystemAttributeCount = AttrLookup,
};

enum SystemChild : int {
    ChildSun = 1,
    ChildPlanet = 2,
};

// The colour ramp of the spectral classes: v = 10 * class + subclass (0 to 69) runs through
// these key colours, linearly between neighbours.
struct RampKey {
    int v;
    Vec3 colour;
};
// The keys must ascend in v and begin at 0, because rampColour takes the first key that is not
// below v and blends from the one before it.
const RampKey colourRamp[] = {
    {0, {0.25f, 0.25f, 0.7f}},
    {22, {0.85f, 0.85f, 0.85f}},
    {44, {0.7f, 0.7f, 0.0f}},
    {61, {0.7f, 0.0f, 0.0f}},
    {69, {0.5f, 0.0f, 0.0f}},
};

// Example: class 3, subclass 3 gives v = 33, halfway between the keys 22 and 44, so t = 0.5 and
// the colour is (0.775, 0.775, 0.425). A v above the last key gets the last colour.
Vec3 rampColour(int v)
{
    constexpr int keys = static_cast<int>(sizeof colourRamp / sizeof colourRamp[0]);
    for (int i = 1; i < keys; ++i) {
        if (v <= colourRamp[i].v) {
            const RampKey& a = colourRamp[i - 1];
            const RampKey& b = colourRamp[i];
            const float t = static_cast<float>(v - a.v) / static_cast<float>(b.v - a.v);
            return a.colour + (b.colour - a.colour) * t;
        }
    }
    return colourRamp[keys - 1].colour;
}

// Kepler's third law: a³ (millions of km) / T² (days) times this gives the central mass in kg;
// kg times the second factor gives solar masses.
constexpr double KeplerMass = 7.925691441562544e28;
constexpr double KgToSolarMass = 5.04184733286276e-31;
constexpr double EarthMassKg = 5.9742e24;

const LookupRules systemLookupRules = {
    "system",
    StellarObject::RequiredPosition,
    false, // the entry's children before the element's
    systemTypeConflict,
};

// Whether `path`, exactly as given (relative to the current folder), names a regular file.
bool isRegularFile(const Text& path)
{
    // With the error code argument a missing or unreachable path yields false instead of an
    // exception, so the caller can go on to the data folder.
    std::error_code error;
    return std::filesystem::is_regular_file(cp1252ToUtf8(path.c_str()), error);
}

// Whether the upper-cased `text` begins with the upper-cased `prefix`.
bool beginsWithUpper(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

StarSystem::StarSystem()
{
    node.setFlag(FlagUnplaced | FlagUpline | FlagRotate | FlagHalo, true);
}

// `valid` starts true because the reading steps only report failures. finish runs even after a
// failed read, and may clear `valid` as well.
StarSystem::StarSystem(XmlElement& element, Text& messages, const Library* library) : StarSystem()
{
    valid = true;
    if (!readElement(element, messages, library))
        valid = false;
    // Scaled here and not in readElement, which calls itself for nested system files and would
    // apply the factor once for every level.
    sizeFactor *= 0.001f;
    finish(messages);
}

StarSystem::~StarSystem()
{
    // The planets look at mainWorld while they go.
    mainWorld = nullptr;
    // Cleared while the rest of the object still exists; left to the implicit destruction, the
    // planets would go only after the members declared below them, mainWorld among them.
    planets.clear();
}

const AttributeTable<StarSystem>& StarSystem::attributes()
{
    using R = ValueReader;
    static const AttributeTable<StarSystem> table(StellarObject::attributes(), {
        {"planets", R::Int, {}, &StarSystem::statedPlanets},
        {"mainworld", R::Custom, {}, &StarSystem::applyMainWorldName},
        // Followed when the element is read, before its attributes are applied.
        {"file", R::Ignored},
        {"lookup", R::Ignored},
    });
    return table;
}

const char* StarSystem::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult StarSystem::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<StarSystem>& table = attributes();
    return table.apply(*this, name, value);
}

bool StarSystem::applyMainWorldName(const Text& value, int)
{
    // Set at most once.
    if (!mainWorldName.isEmpty())
        return false;
    mainWorldName = value;
    return true;
}

// An invalid sun or planet is dropped and reported as malformed. A system that has no name yet
// takes the first name of the first named sun or planet, in document order.
ApplyResult StarSystem::applyChild(XmlElement& child, Text& messages)
{
    if (child.name.equals("sun")) {
        auto sun = std::make_unique<Sun>(child, messages);
        if (!sun->valid)
            return ApplyResult::malformed();
        // The name is taken before the move below, which leaves the local pointer null.
        if (names.isEmpty() && sun->hasName())
            names.addName(sun->names.at(0));
        suns.push_back(std::move(sun));
        return ApplyResult::taken(ChildSun);
    }
    if (child.name.equals("planet")) {
        // The planet is handed this system while the system is still being read, so at that moment
        // suns and planets hold just the children that came earlier.
        auto planet = std::make_unique<Planet>(child, messages, this, nullptr);
        if (!planet->valid)
            return ApplyResult::malformed();
        if (names.isEmpty() && planet->hasName())
            names.addName(planet->names.at(0));
        planets.push_back(std::move(planet));
        return ApplyResult::taken(ChildPlanet);
    }
    return StellarObject::applyChild(child, messages);
}

// `file` and `lookup` exclude each other; without either, the element itself must carry everything
// required. The return value speaks for this element alone, while `valid` also keeps failures from
// before.
bool StarSystem::readElement(XmlElement& element, Text& messages, const Library* library)
{
    const bool hasFile = element.hasAttribute("file");
    const bool hasLookup = element.hasAttribute("lookup");
    if (hasFile && hasLookup) {
        const Text& lookupName = element.attribute("lookup");
        if (!lookupName.isEmpty()) {
            messages.append(lookupName);
            messages.append(": ");
        }
        messages.append("file und lookup gleichzeitig angegeben");
        return false;
    }
    if (hasFile)
        return readFile(element, messages, element.attribute("file"));
    if (hasLookup)
        return readLookup(element, messages, library);
    // `valid` is set to true for the two checks so that it shows their outcome alone, then joined
    // with the earlier state. Without this, an old failure would be reported again as one of this
    // element.
    const bool before = valid;
    valid = true;
    // Attributes go first: a name given there stops applyChild from lending the system the name of
    // a sun or planet.
    checkAttributes(element, messages, RequiredPosition);
    checkChildren(element, messages);
    const bool ok = valid;
    valid = before && ok;
    return ok;
}

bool StarSystem::readLookup(XmlElement& element, Text& messages, const Library* library)
{
    const bool before = valid;
    const bool ok = applyLookup(*this, element, messages, library, systemLookupRules);
    valid = before && ok;
    return ok;
}

// Reads the file's system into this same object, then lays the referring element's attributes and
// children over it. A file that cannot be opened returns false before any of that happens.
bool StarSystem::readFile(XmlElement& element, Text& messages, const Text& path)
{
    // The counter only goes up, which suffices because each system element follows at most one
    // file. Levels 1 to 15 pass and the 16th is refused, so a file that names itself ends here
    // instead of recursing without limit.
    if (++fileDepth_ >= MaxFileDepth + 1) {
        messages.append("zu tiefe Datei-Verschachtelungstiefe\n");
        return false;
    }
    // Only a regular file is opened: opening a pipe or a device (a FIFO, /dev/stdin) waits for a
    // writer that never comes, and the load would hang with no message.
    std::unique_ptr<XmlFileReader> reader;
    if (isRegularFile(path))
        reader = std::make_unique<XmlFileReader>(path);
    // The data folder is tried both when the path names no regular file and when the file was
    // found but could not be read.
    if (reader == nullptr || reader->failed()) {
        const Text found = findDataFile(path, "maps");
        if (!found.isEmpty() && isRegularFile(found))
            reader = std::make_unique<XmlFileReader>(found);
    }
    if (reader == nullptr || reader->failed()) {
        messages.append("SXSystem-Datei nicht ladbar: ");
        messages.append(path);
        messages.appendNewline();
        return false;
    }

    messages.append("*** Lese System-Datei ");
    messages.append(path);
    messages.append("...\n");
    std::unique_ptr<XmlNode> root = reader->readNode();
    // The cast is made only after isElement has confirmed the node type; an empty result or
    // another kind of node gives null and takes the error branch.
    XmlElement* rootElement = (root && root->isElement()) ? static_cast<XmlElement*>(root.get()) : nullptr;
    if (rootElement != nullptr && rootElement->name.equals("system")) {
        // The reader's own messages (warnings included) are not shown for a good system file.
        if (!readElement(*rootElement, messages, nullptr))
            valid = false;
        messages.append("*** Ende System-Datei ");
        messages.append(path);
        messages.appendNewline();
    } else {
        messages.append(reader->messages());
        messages.appendNewline();
        if (root) {
            messages.append("*** keine g\xFCltige System-Datei\n");
            messages.append("*** Ende System-Datei ");
            messages.append(path);
            messages.appendNewline();
        } else {
            messages.append("*** Ende System-Datei ");
            messages.append(path);
            messages.append(" (Fehler)\n");
        }
    }
    root.reset();

    // The element's own attributes override what the file set; none is required here.
    checkAttributes(element, messages, 0);
    reader.reset();
    // Suns and planets of the element are appended behind those of the file. The order matters,
    // since suns[0] supplies the sun name for the labels.
    checkChildren(element, messages);
    return true;
}

// The steps build on each other: sun masses come before the estimate from the orbits, the estimate
// before the body checks, and the main world before the display texts. A shared sun name ends the
// method at once, and none of the later steps run.
void StarSystem::finish(Text& messages)
{
    // Total mass of the suns; sun names must differ from each other. Each name is looked up
    // among those of the earlier suns (with the sun that has it); the earliest sun sharing one
    // is the one compared with, and the first of this sun's names that it shares is reported.
    NameRegistry earlierNames;
    for (size_t i = 0; i < suns.size(); ++i) {
        const Sun& sun = *suns[i];
        // A missing mass makes the total unknown for good. With masses 1, 0 and 0.5 the total goes
        // 1, -1000, -1000; without the test on totalMass it would end at -999.5. The negated
        // comparison also catches NaN.
        if (!(sun.mass > 0) || totalMass < 0)
            totalMass = -1000;
        else
            totalMass += sun.mass;
        int common = -1;
        size_t commonSun = 0;
        if (earlierNames.findShared(sun.names, commonSun, common)) {
            messages.append("System ");
            messages.append(displayName());
            messages.append(", doppelter Sonnen-Name: ");
            messages.append(sun.names.at(common));
            messages.appendNewline();
            valid = false;
            return;
        }
        // Added only after the search, so a sun is not compared with itself.
        earlierNames.add(sun.names, i);
    }

    // Colour from the spectral types, unless the document gave the system a colour.
    Vec3 sum;
    int coloured = 0;
    for (const auto& sun : suns) {
        SpectralType spectral;
        if (sun->type.isEmpty() || !parseSpectralType(sun->type.c_str(), spectral))
            continue;
        // Only classes 0 to 6 lie on the colour ramp. Other suns are left out of the mean and do
        // not darken it.
        if (spectral.classIndex < 0 || spectral.classIndex > 6)
            continue;
        sum += rampColour(10 * spectral.classIndex + spectral.subclass);
        ++coloured;
    }
    // The default grey serves as the sign that no colour was given, so a document that states
    // exactly this grey gets the derived colour too.
    if (coloured > 0 && colour == Vec3{0.5f, 0.5f, 0.5f})
        colour = sum / static_cast<float>(coloured);

    // Without known sun masses the planets' orbits tell the central mass, if they agree.
    if (!suns.empty() && !(totalMass > 0) && !planets.empty()) {
        double massSum = 0;
        double largest = 0;
        int counted = 0;
        for (const auto& planet : planets) {
            const double a = planet->distance;
            const double t = planet->revolution;
            if (!(a > 0 && t > 0))
                continue;
            // Example: 149.6 million km and 365.25 days give about 1.989e30 kg, or 1.003 solar
            // masses.
            double m = a * a * a * KeplerMass / (t * t);
            // The formula yields the mass of both bodies together, so a known planet mass, stated
            // in Earth masses, is taken off.
            if (planet->mass > 0)
                m -= planet->mass * EarthMassKg;
            // The first value is taken unconditionally because the subtraction can make it
            // negative, and then it would not exceed the initial 0.
            if (counted == 0 || m > largest)
                largest = m;
            massSum += m;
            ++counted;
        }
        if (counted > 0 && massSum > 0) {
            const double mean = massSum / counted;
            const double deviation = largest - mean;
            // The orbits count as agreeing if the largest value lies less than 5 % from the mean.
            // Values 1.00 and 1.08 pass (0.04 against 0.052), 1.0 and 1.2 do not (0.1 against
            // 0.055). A single planet deviates by 0 and passes.
            if ((deviation < 0 ? -deviation : deviation) < 0.05 * mean) {
                totalMass = mean * KgToSolarMass;
                // With one sun the central mass is its own. With several, only the total is known
                // and their masses stay as they are.
                if (suns.size() == 1)
                    suns[0]->mass = totalMass;
            }
        }
    }

    // Every planet, and right after it its moons, completes and checks itself; the first
    // failure ends the walk.
    bool bodiesOk = true;
    BodyRegistry checkedPlanets;
    for (size_t i = 0; bodiesOk && i < planets.size(); ++i) {
        Planet& planet = *planets[i];
        if (!planet.checkBody(messages, checkedPlanets, i)) {
            bodiesOk = false;
            break;
        }
        // A new registry for each planet, so moons of different planets never meet in the same
        // one.
        BodyRegistry checkedMoons;
        for (size_t j = 0; j < planet.moons.size(); ++j) {
            if (!planet.moons[j]->checkBody(messages, checkedMoons, j)) {
                // The break leaves only the loop over the moons; the flag in the outer loop
                // condition ends the walk over the planets.
                bodiesOk = false;
                break;
            }
        }
    }
    if (!bodiesOk)
        valid = false;

    // Main world: named, or the only planet.
    if (mainWorld == nullptr) {
        if (mainWorldName.isEmpty()) {
            if (planets.size() == 1)
                mainWorld = planets[0].get();
        } else {
            if (hasName()) {
                messages.append("System ");
                messages.append(displayName());
                messages.append(": ");
            }
            messages.append("angegebene Hauptwelt ");
            messages.append(mainWorldName);
            messages.append(" nicht gefunden\n");
            valid = false;
        }
    }

    // The two display texts: main label and alternative label.
    if (!label.isEmpty()) {
        displayTexts[0] = label;
        displayTexts[1] = label;
    } else {
        const char* s = (!suns.empty() && suns[0]->hasName()) ? suns[0]->names.at(0) : nullptr;
        const char* n = hasName() ? names.at(0) : nullptr;
        const char* w = (mainWorld != nullptr && mainWorld->hasName()) ? mainWorld->names.at(0) : nullptr;
        // The main label prefers the main world, then the system, then the first sun; the
        // alternative prefers the sun, then the main world, then the system. A system with the sun
        // Sol and the main world Terra shows "Terra" and "Sol".
        displayTexts[0] = w ? w : n ? n : s ? s : "?";
        displayTexts[1] = s ? s : w ? w : n ? n : "?";
    }
}

// Returns the position in `distances`, not in the names of the body that matched. The system's own
// names take precedence over those of its suns, and these over planets, each followed by its
// moons; -1 means no match.
int StarSystem::distanceIndex(const NameList& distances) const
{
    int i = 0;
    int j = 0;
    if (names.commonPair(distances, i, j))
        return j;
    for (const auto& sun : suns)
        if (sun->names.commonPair(distances, i, j))
            return j;
    for (const auto& planet : planets) {
        if (planet->names.commonPair(distances, i, j))
            return j;
        for (const auto& moon : planet->moons)
            if (moon->names.commonPair(distances, i, j))
                return j;
    }
    return -1;
}

bool StarSystem::matchesName(const char* name) const
{
    if (names.findName(name) >= 0)
        return true;
    for (const auto& sun : suns)
        if (sun->names.findName(name) >= 0)
            return true;
    for (const auto& planet : planets) {
        if (planet->names.findName(name) >= 0)
            return true;
        for (const auto& moon : planet->moons)
            if (moon->names.findName(name) >= 0)
                return true;
    }
    return false;
}

void StarSystem::labelNames(NameList& out) const
{
    out.clear();
    if (hasName()) {
        // The system gives one of its own names if a main world exists, two if it has only suns,
        // and three if it has neither, as fewer names of other bodies follow then.
        const int wanted = mainWorld != nullptr ? 1 : suns.empty() ? 3 : 2;
        for (int i = 0; i < wanted && i < names.count(); ++i)
            out.addNames(names.at(i));
    }
    if (constellations.count() >= 2)
        out.addNames(constellations.at(1));
    if (!suns.empty() && suns[0]->hasName()) {
        // A sun name that merely extends the first name is left out: beside "Alpha Centauri", the
        // sun "Alpha Centauri A" would add nothing.
        if (out.isEmpty() || !beginsWithUpper(suns[0]->names.upperAt(0), out.upperAt(0)))
            out.addNames(suns[0]->names.at(0));
    }
    if (mainWorld != nullptr && mainWorld->hasName())
        out.addNames(mainWorld->names.at(0));
    // Nothing has a name so far, so a question mark stands in, followed by the first planet that
    // has one.
    if (out.isEmpty()) {
        out.addName("?");
        for (const auto& planet : planets) {
            if (planet->hasName()) {
                out.addNames(planet->names.at(0));
                break;
            }
        }
    }
}

void StarSystem::writeInfo(const InfoContext& context, Text& title, Text& secondLine, Text& caption,
                           Text& region, Text& body, bool listMode) const
{
    writeSystemInfo(context, title, secondLine, caption, region, body, listMode);
}

void StarSystem::writeSystemInfo(const InfoContext& context, Text& title, Text& /*secondLine*/,
                                 Text& caption, Text& region, Text& body, bool listMode) const
{
    // Tells whether the body already holds text, so that a separator is put only between parts and
    // not in front of the first.
    bool written = false;

    NameList shown;
    labelNames(shown);
    shown.joinNames(title, 0, 2, " / ");

    if (area.isEmpty()) {
        // The sector writer does not report whether it wrote anything; the change in length does.
        const int before = body.length();
        writeGalacticSector(context, body);
        if (body.length() > before)
            written = true;
    } else {
        region.append("Gebiet: ");
        region.append(area);
        writeGalacticSector(context, region);
    }

    if (!constellations.isEmpty() || !positionX.isEmpty())
        writeSkyPosition(body, written);

    if (!suns.empty()) {
        if (written) {
            body.append('\x85');
            // The sun lines begin a block of their own, so their writer starts with the flag
            // cleared; it is set again once the block is closed.
            written = false;
        }
        body.append("\x86*");
        body.append(suns.size() == 1 ? "Sonne: " : "Sonnen:\n");
        for (const auto& sun : suns)
            sun->writeSunLine(body, listMode, written);
        body.trimRight();
        body.append('\x87');
        written = true;
        if (suns.size() == 2)
            caption.append("Doppelsternsystem");
        else if (suns.size() >= 3)
            caption.append("Mehrfachsternsystem");
    }

    if (marker == StyleBlackHole)
        caption.append("Black Hole");
    else if (marker == StyleRaumknoten)
        caption.append("Raumknoten");
    // The type is only a fallback, for systems that neither the number of suns nor the marker has
    // given a caption.
    if (caption.isEmpty())
        caption.append(type);

    if (!planets.empty() && (statedPlanets > 0 || listMode)) {
        if (written)
            body.append('\x85');
        if (statedPlanets > 0) {
            body.append("\x81Planeten: \x80");
            // The stated number is printed, not the size of the list: a system that states 8
            // planets but describes 3 shows 8.
            appendInt(body, statedPlanets);
        } else {
            body.append("Planeten:");
        }
        written = true;
        if (listMode) {
            body.append("\n\x86*");
            for (const auto& planet : planets)
                planet->writePlanetLine(body);
            body.append('\x87');
        }
    }

    writeComment(body, written);

    if (!listMode) {
        for (const auto& sun : suns) {
            if (!sun->hasComment())
                continue;
            if (written)
                body.appendNewline();
            if (sun->hasName()) {
                body.append('\x81');
                body.append(sun->names.at(0));
                body.append("\x80: ");
            }
            // The comment writer gets a flag of its own, set to false, so that the text follows
            // the name directly while `written` keeps the state of the whole body.
            bool noSeparator = false;
            sun->writeComment(body, noSeparator);
            written = true;
        }
    }

    // In list mode a system without a comment borrows text from its bodies: the details of the
    // main world or, if there is none, the comment of the first planet that has one.
    if (listMode && !hasComment()) {
        if (mainWorld != nullptr) {
            if (mainWorld->writeMainWorldDetails(body, written))
                written = true;
        } else {
            for (const auto& planet : planets) {
                if (!planet->hasComment())
                    continue;
                if (written)
                    body.append('\x85');
                if (planet->hasName())
                    body.append(planet->names.at(0));
                body.append(": ");
                bool noSeparator = false;
                planet->writeComment(body, noSeparator);
                written = true;
                break;
            }
        }
    }

    writeRelations(context, body, written);
}

bool StarSystem::hasPlanetTable() const
{
    // A count that was not given (-1) still allows the table; only a stated 0 suppresses it
    // although planets are present.
    return statedPlanets != 0 && !planets.empty();
}

void StarSystem::collectSearchEntries(SearchIndex& index)
{
    // Sun names are entered with this system as their target, so finding a sun leads to its
    // system; planets and moons enter themselves.
    for (const auto& sun : suns)
        index.addSearchNames(sun->names, "Sonne", this);
    for (const auto& planet : planets) {
        planet->collectSearchEntries(index);
        for (const auto& moon : planet->moons)
            moon->collectSearchEntries(index);
    }
    index.addSearchNames(names, "System", this);
    StellarObject::collectSearchEntries(index);
}

void StarSystem::writeClassRelations(Text& /*out*/, bool& /*written*/) const
{
}
