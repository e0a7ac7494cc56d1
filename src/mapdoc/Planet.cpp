/*
 * Reads a planet or moon from its element, completes and checks its physical data, and writes its
 * search entries and display text. The constructor fills the fields and builds nested moons;
 * checkBody is a separate later step that derives missing values and compares the body with the
 * siblings already accepted in a BodyRegistry. A moon is a Planet with a parent and shares the
 * system pointer, through which a body can claim the role of main world. A parent has to be
 * checked before its moons, because their orbits use its mass, which that check may derive.
 */
#include "mapdoc/Planet.h"

#include "foundation/NumberFormat.h"
#include "mapdoc/SearchIndex.h"
#include "mapdoc/StarSystem.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"

#include <cmath>

namespace {

// The numbers follow the rows of attributes(): the base class takes 1 and 2, so number is 3 and
// diameter, the tenth row here, is 12. applySize relies on this, so a row inserted before diameter
// must shift AttrDiameter too.
enum PlanetAttribute : int {
    AttrNumber = 3,
    AttrDiameter = 12,
};

// Child tags: the single-name forms, then the list forms, in the order of the lists they fill.
const char* const placeTags[] = {"continent", "city", "ocean", "stream", "mountain"};
const char* const placeListTags[] = {"continents", "cities", "oceans", "streams", "mountains"};

constexpr double EarthMassKg = 5.9742e24;
constexpr double SolarMassKg = 1.9834e30;
// Kepler's third law with the orbit in millions of km, the period in days and masses in kg:
// T² = a³ / M × KeplerPeriod, a³ = M × T² × KeplerDistance.
constexpr double KeplerPeriod = 7.925691441562544e28;
constexpr double KeplerDistance = 1.2617195703026897e-29;
// Surface gravity in Earth gravities from the mass in Earth masses and the radius in metres.
constexpr double GravityFactor = 2.4600608e-14;

bool differsByMoreThan(double a, double b, double limit) { return std::fabs(a - b) > limit; }

} // namespace

bool BodyRegistry::findName(const Planet& body, size_t& position, int& nameIndex) const
{
    return names_.findShared(body.names, position, nameIndex);
}

bool BodyRegistry::findNumber(uint32_t number, size_t& position) const
{
    // Numbers are never moved from the array to the map, so both have to be searched. The array
    // holds the first ones registered.
    for (size_t k = 0; k < fewNumberCount_; ++k) {
        if (fewNumbers_[k].first == number) {
            position = fewNumbers_[k].second;
            return true;
        }
    }
    auto it = numbers_.find(number);
    if (it == numbers_.end())
        return false;
    position = it->second;
    return true;
}

void BodyRegistry::add(const Planet& body, size_t position)
{
    names_.add(body.names, position);
    // Number 0 means not numbered; such bodies register only their names and cannot collide by
    // number.
    if (body.number == 0)
        return;
    if (fewNumberCount_ < DirectLimit)
        fewNumbers_[fewNumberCount_++] = {body.number, position};
    else
        numbers_.emplace(body.number, position);
}

// system, parent and nesting_ have to be set before loadElement runs, because applyMainWorld and
// applyChild use them while the element is read. A planet has nesting 0, its moon 1.
Planet::Planet(XmlElement& element, Text& messages, StarSystem* ownerSystem, Planet* parentPlanet)
    : system(ownerSystem), parent(parentPlanet), nesting_(parentPlanet ? parentPlanet->nesting_ + 1 : 0)
{
    loadElement(element, messages, 0);
}

Planet::~Planet()
{
    // A body that declared itself the main world and is then discarded must not stay behind as
    // the system's main world.
    if (system != nullptr && system->mainWorld == this)
        system->mainWorld = nullptr;
}

const AttributeTable<Planet>& Planet::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    // checkBody takes a distance, mass, gravity or revolution that is not above 0 as missing, so
    // the limits refuse such values at the source. An eccentricity below 1 keeps the perihelion
    // derived from it positive.
    static const AttributeTable<Planet> table(NamedObject::attributes(), {
        {"number", R::Unsigned, {}, &Planet::number},
        {"type", R::Text, {}, &Planet::type},
        {"moons", R::Custom, {}, &Planet::applyMoonCount},
        {"distance", R::Distance, L::above(0).finite(), &Planet::distance},
        {"aphelion", R::Distance, L::above(0).finite(), &Planet::aphelion},
        {"perihelion", R::Distance, L::above(0).finite(), &Planet::perihelion},
        {"eccentricity", R::Double, L::atLeastBelow(0, 1), &Planet::eccentricity},
        {"inclination", R::Angle, L::anyFinite(), &Planet::inclination},
        {"revolution", R::Double, L::above(0).finite(), &Planet::revolution},
        {"diameter", R::Custom, {}, &Planet::applySize},
        {"radius", R::Custom, {}, &Planet::applySize},
        {"rotation", R::Custom, {}, &Planet::applyRotation},
        {"gravity", R::Double, L::above(0).finite(), &Planet::gravity},
        {"obliquity", R::Angle, L::atLeast(0).finite(), &Planet::obliquity},
        {"mass", R::PlanetMass, L::above(0).finite(), &Planet::mass},
        {"temperature_min", R::Temperature, {}, &Planet::temperatureMin},
        {"temperature_max", R::Temperature, {}, &Planet::temperatureMax},
        {"temperature_avg", R::Temperature, {}, &Planet::temperatureAvg},
        {"atmosphere", R::Text, {}, &Planet::atmosphere},
        {"heightMax", R::Double, L::atLeast(0).finite(), &Planet::heightMax},
        {"capital", R::Text, {}, &Planet::capital},
        {"cities", R::Names, {}, &Planet::cities},
        {"oceans", R::Names, {}, &Planet::oceans},
        {"streams", R::Names, {}, &Planet::streams},
        {"mountains", R::Names, {}, &Planet::mountains},
        {"continents", R::Names, {}, &Planet::continents},
        {"mainworld", R::Custom, {}, &Planet::applyMainWorld},
    });
    return table;
}

const char* Planet::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Planet::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<Planet>& table = attributes();
    return table.apply(*this, name, value);
}

bool Planet::applyMoonCount(const Text& value, int)
{
    // The text "oo" stands for an uncounted number of moons; writePlanetLine words any count from
    // ManyMoons up as many.
    if (value.equals("oo")) {
        moonCount = ManyMoons;
        return true;
    }
    int32_t n = 0;
    if (parseInt(value.c_str(), n) != ParseOk)
        return false;
    moonCount = n;
    return true;
}

bool Planet::applySize(const Text& value, int k)
{
    // Diameter or radius, not both.
    double x = 0;
    // The negated comparison also refuses NaN, which would pass a plain test for x <= 0.
    if (parseDouble(value.c_str(), x) != ParseOk || !(x > 0) || !std::isfinite(x))
        return false;
    // Either attribute sets both fields, so testing the other field also refuses a repeated
    // attribute. A diameter of 12756 stores a radius of 6378.
    if (k == AttrDiameter) {
        if (radius > 0)
            return false;
        diameter = x;
        radius = x / 2;
    } else {
        if (diameter > 0)
            return false;
        radius = x;
        diameter = 2 * x;
    }
    return true;
}

bool Planet::applyRotation(const Text& value, int)
{
    // Hours, negative for a retrograde rotation; 0 would mean "not given".
    double x = 0;
    if (parseDouble(value.c_str(), x) != ParseOk || x == 0)
        return false;
    rotation = x;
    return true;
}

bool Planet::applyMainWorld(const Text& value, int)
{
    bool flag = false;
    if (parseBool(value.c_str(), flag) != ParseOk)
        return false;
    if (flag) {
        // The first body to claim the role keeps it: a second claim, or one without a system, is
        // refused. A false value is accepted and changes nothing.
        if (system == nullptr || system->mainWorld != nullptr)
            return false;
        system->mainWorld = this;
        mainWorld = true;
    }
    return true;
}

ApplyResult Planet::applyChild(XmlElement& child, Text& messages)
{
    // At the nesting limit a moon tag falls through to the base class, which reports it as
    // unknown.
    if (child.name.equals("moon") && nesting_ < MaxMoonNesting) {
        // The moon reads its whole subtree here, before it joins the list. If it is invalid, its
        // destructor withdraws any main world claim it made.
        auto moon = std::make_unique<Planet>(child, messages, system, this);
        if (!moon->valid)
            return ApplyResult::refused(1);
        moons.push_back(std::move(moon));
        return ApplyResult::taken(1);
    }
    // The order must match placeTags and placeListTags, since one index serves all three. Single
    // forms return 2 to 6 and list forms 7 to 11: "ocean" has index 2 and gives 4, "oceans" gives
    // 9.
    NameList* lists[] = {&continents, &cities, &oceans, &streams, &mountains};
    for (int i = 0; i < 5; ++i) {
        if (child.name.equals(placeTags[i]))
            return addTextAsName(child, *lists[i]) ? ApplyResult::taken(2 + i) : ApplyResult::malformed();
        if (child.name.equals(placeListTags[i]))
            return addTextAsNames(child, *lists[i]) ? ApplyResult::taken(7 + i) : ApplyResult::malformed();
    }
    return NamedObject::applyChild(child, messages);
}

// Builds the start of a message from whatever is known, for example "System Sol, Planet Terra,
// Mond Luna (1) : ". A nameless planet with number 3 becomes "Planet 3 : ".
void Planet::checkPrefix(Text& out) const
{
    if (system != nullptr && !system->names.isEmpty()) {
        out.append("System ");
        out.append(system->names.at(0));
        out.append(", ");
    }
    if (parent != nullptr && !parent->names.isEmpty()) {
        out.append("Planet ");
        out.append(parent->names.at(0));
        out.append(", ");
    }
    out.append(parent != nullptr ? "Mond " : "Planet ");
    if (!names.isEmpty()) {
        out.append(names.at(0));
        out.appendSpace();
        if (number > 0) {
            out.append('(');
            appendUnsigned(out, number);
            out.append(") ");
        }
    } else if (number > 0) {
        appendUnsigned(out, number);
        out.appendSpace();
    }
    out.append(": ");
}

// Stops at the first contradiction, appends one message and returns false; values derived up to
// then stay in the body. The steps build on each other: gravity may supply the mass that the orbit
// step uses, and the number is settled before it is tested for duplicates.
bool Planet::checkBody(Text& messages, BodyRegistry& earlier, size_t position)
{
    auto fail = [&](const char* what) {
        checkPrefix(messages);
        messages.append(what);
        return false;
    };

    // Orbit: complete aphelion and perihelion from distance and eccentricity, or the
    // eccentricity from aphelion and perihelion, and check that what was given agrees.
    if (!(aphelion > 0 && perihelion > 0)) {
        // Distance 100 with eccentricity 0.2 gives 120 and 80. A given value may differ by 1
        // percent of itself and is then kept: an aphelion of 121 passes, since 1 is below 1.21.
        if (eccentricity >= 0 && distance > 0) {
            const double expectedAphelion = distance * (1 + eccentricity);
            const double expectedPerihelion = distance * (1 - eccentricity);
            if ((aphelion > 0 && differsByMoreThan(aphelion, expectedAphelion, 0.01 * aphelion)) ||
                (perihelion > 0 && differsByMoreThan(perihelion, expectedPerihelion, 0.01 * perihelion)))
                return fail("Exzentrizit\xE4t und Aphel/Perihel passen nicht zusammen\n");
            if (!(aphelion > 0))
                aphelion = expectedAphelion;
            if (!(perihelion > 0))
                perihelion = expectedPerihelion;
        }
    } else {
        // Swapped values are put in order instead of refused, which also keeps the derived
        // eccentricity from being negative.
        if (aphelion < perihelion) {
            const double swap = aphelion;
            aphelion = perihelion;
            perihelion = swap;
        }
        // Both values are above 0 here, so the division is defined; 120 and 80 give 40 / 200 =
        // 0.2. A negative eccentricity means not given, and a given one may be off by 0.01 in
        // absolute terms.
        const double derived = (aphelion - perihelion) / (aphelion + perihelion);
        if (eccentricity < 0)
            eccentricity = derived;
        else if (differsByMoreThan(eccentricity, derived, 0.01))
            return fail("Exzentrizit\xE4t und Aphel/Perihel passen nicht zusammen\n");
    }

    // Mass and surface gravity from each other, given the diameter.
    if (diameter > 0) {
        // The factor halves the diameter and turns kilometres into metres. A diameter of 12756
        // gives 6378000 m, and with gravity 1 the mass becomes about 1.0007 Earth masses. If mass
        // and gravity are both given, neither is changed or compared.
        const double r = 500 * diameter; // radius in metres
        if (!(mass > 0) && gravity > 0)
            mass = r * r * GravityFactor * gravity;
        else if (!(gravity > 0) && mass > 0)
            gravity = mass / (r * r) / GravityFactor;
    }

    // Kepler's third law around the parent planet or the system's suns.
    double central = 0;
    // A parent's mass counts in Earth masses and a system's total in solar masses, so each is
    // converted to kilograms first. An unknown mass leaves central at 0 and the orbit step is
    // skipped.
    if (parent != nullptr)
        central = parent->mass * EarthMassKg;
    else if (system != nullptr)
        central = system->totalMass * SolarMassKg;
    if (central > 0) {
        if (mass > 0)
            central -= mass * EarthMassKg;
        // A body heavier than what it circles leaves no central mass to compute with.
        if (central > 0) {
            // At most one of distance and revolution is computed, from the other; when both are
            // given they are not compared.
            if (!(distance > 0) && revolution > 0)
                distance = std::cbrt(central * revolution * revolution * KeplerDistance);
            else if (!(revolution > 0) && distance > 0)
                revolution = std::sqrt(distance * distance * distance / central * KeplerPeriod);
        }
    }

    // The system's main world may be given by name.
    if (system != nullptr && !system->mainWorldName.isEmpty() && !names.isEmpty() &&
        system->mainWorldName.equals(names.at(0)))
        system->mainWorld = this;

    // This follows the match by name so that it covers a main world named by the system as well as
    // one that declared itself. An inclination of -1000 is let through like 0.
    if (system != nullptr && system->mainWorld == this && inclination != -1000 && inclination != 0)
        return fail("Hauptwelt hat Bahnneigung != 0\n");

    // Numbering against the announced number of planets or moons.
    const int announced = parent != nullptr ? parent->moonCount : (system ? system->statedPlanets : -1);
    // A negative announced count means there is nothing to check against. With 4 announced, number
    // 5 is refused and number 4 passes.
    if (number > 0) {
        if (announced >= 0 && static_cast<uint32_t>(announced) < number) {
            checkPrefix(messages);
            messages.append("Nummer zu gro\xDF (");
            appendUnsigned(messages, number);
            messages.append(" > ");
            appendInt(messages, announced);
            messages.append(")\n");
            return false;
        }
    } else if (announced == 1) {
        // An only body needs no explicit number. As this comes before the duplicate test, a second
        // unnumbered sibling also becomes 1 and is refused once the first is registered.
        number = 1;
    }

    // Names and numbers are unique within the list of planets or of one planet's moons. The
    // earliest body that shares something is reported; for one body a name goes before the number.
    size_t nameBody = 0;
    size_t numberBody = 0;
    int nameIndex = -1;
    // Both searches run before either result is reported, because their positions decide which
    // message is right. A name shared with position 4 and a number shared with position 2 report
    // the number.
    const bool nameTaken = earlier.findName(*this, nameBody, nameIndex);
    const bool numberTaken = number > 0 && earlier.findNumber(number, numberBody);
    if (nameTaken && (!numberTaken || nameBody <= numberBody)) {
        checkPrefix(messages);
        messages.append("Name ");
        messages.append(names.at(nameIndex));
        messages.append(" mehrfach vergeben\n");
        return false;
    }
    if (numberTaken) {
        checkPrefix(messages);
        messages.append("Nummer ");
        appendUnsigned(messages, number);
        messages.append(" mehrfach vergeben\n");
        return false;
    }
    // Only accepted bodies are registered, so a refused one does not block its name or number for
    // later siblings. The registry may keep a pointer to the name list, so the body must stay in
    // place while its siblings are checked.
    earlier.add(*this, position);
    return true;
}

void Planet::collectSearchEntries(SearchIndex& index) const
{
    // Every entry leads to the system, as a body is not a search target of its own. The moons are
    // not visited here.
    StellarObject* target = system;
    index.addSearchNames(names, parent != nullptr ? "Mond" : "Planet", target);
    index.addSearchName(capital, "Hauptstadt", target);
    index.addSearchNames(cities, "Stadt", target);
    index.addSearchNamesSkippingCounts(oceans, "Ozean", target);
    index.addSearchNamesSkippingCounts(streams, "Fluss", target);
    index.addSearchNamesSkippingCounts(mountains, "Gebirge", target);
    index.addSearchNamesSkippingCounts(continents, "Kontinent", target);
}

// Writes one line with tab-separated columns for number, name, type and moons. A missing name
// shows as a question mark and a missing type as a space, so the columns keep their places.
void Planet::writePlanetLine(Text& out) const
{
    if (number > 0) {
        out.append("~  ");
        appendUnsigned(out, number);
    }
    out.append("\t\x81");
    if (names.isEmpty())
        out.append('?');
    else
        names.joinNames(out, 0, 1, "/");
    out.append("\x80\t");
    if (type.isEmpty())
        out.appendSpace();
    else
        out.append(type);

    // Without a `moons` value the line reports at least the moons described, or the highest
    // moon number when that is larger.
    const int objects = static_cast<int>(moons.size());
    int64_t reported = moonCount;
    // Two described moons, one of them numbered 5, are reported as "mind. 5 Monde", since a number
    // 5 implies at least five.
    if (moonCount == -1) {
        reported = objects;
        for (const auto& moon : moons)
            if (moon->number > reported)
                reported = moon->number;
    }
    // This count only decides whether the moon column appears. With no stated count and no moon
    // described it is 0, and the line ends without the column; a stated 0 prints "keine Monde"
    // instead.
    const int shown = moonCount == -1 ? objects : moonCount;
    if (shown != 0) {
        out.append("\t(");
        if (moonCount == -1) {
            if (reported == 1) {
                out.append("mind. 1 Mond");
            } else {
                out.append("mind. ");
                appendUnsigned(out, static_cast<uint32_t>(reported));
                out.append(" Monde");
            }
        } else if (moonCount == 1) {
            out.append("ein Mond");
        } else if (moonCount == 2) {
            out.append("zwei Monde");
        } else if (moonCount >= ManyMoons) {
            // This test has to precede the numeric case, which would otherwise print the ManyMoons
            // value as a count.
            out.append("viele Monde");
        } else if (moonCount >= 3) {
            appendInt(out, moonCount);
            out.append(" Monde");
        }
        // Moons are named only when one or two are reported, to keep the line short. For two,
        // nameless ones are skipped and the colon goes before the first name written.
        if (reported == 1) {
            if (!moons.empty() && !moons[0]->names.isEmpty()) {
                out.append(": ");
                moons[0]->names.joinNames(out, 0, -1, "/");
            }
        } else if (reported == 2) {
            bool first = true;
            for (const auto& moon : moons) {
                if (moon->names.isEmpty())
                    continue;
                out.append(first ? ": " : ", ");
                out.append(moon->names.at(0));
                first = false;
            }
        }
        out.append(')');
    } else if (moonCount == 0) {
        out.append("\t(keine Monde)");
    }
    out.appendNewline();
}

// Returns whether anything was written, so that the caller can carry this on as wroteSomething for
// what follows.
bool Planet::writeMainWorldDetails(Text& out, bool wroteSomething) const
{
    if (!hasComment())
        return false;
    if (wroteSomething)
        out.append('\x85');
    if (!names.isEmpty())
        out.append(names.at(0));
    out.append(": ");
    // The separator is already written above, so writeComment gets a fresh flag; passing true
    // would put a rule between the name and its comment.
    bool noSeparator = false;
    writeComment(out, noSeparator);
    return true;
}
