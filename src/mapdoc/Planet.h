#pragma once

// Planet: a planet of a star system or a moon of a planet (the same class; a moon has a parent
// planet). Carries orbit and body data in fixed units, geographic name lists, and can declare
// itself the system's main world. After the whole system was read, `checkBody` completes the
// orbit from what was given and checks consistency, numbering and uniqueness.

#include "foundation/Text.h"
#include "mapdoc/NameRegistry.h"
#include "mapdoc/NamedObject.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class Planet;
class SearchIndex;
class StarSystem;

// The names and numbers of the bodies of one list (the planets of a system, or the moons of one
// planet) that passed their checks, each with the position of the body that has it, so that a
// body is compared with all earlier ones by lookups instead of one by one.
class BodyRegistry {
public:
    // The earliest registered body sharing a name with `body` (and which of body's names, in
    // body's order, is the first one it shares), or false.
    bool findName(const Planet& body, size_t& position, int& nameIndex) const;
    // The registered body with this number, or false.
    bool findNumber(uint32_t number, size_t& position) const;
    // Registers the body, which must stay alive and unchanged while the registry is used.
    void add(const Planet& body, size_t position);

private:
    NameRegistry names_;
    // The numbers above 0, the first few in order, then in a hash map.
    static constexpr size_t DirectLimit = 8;
    std::pair<uint32_t, size_t> fewNumbers_[DirectLimit] = {};
    size_t fewNumberCount_ = 0;
    std::unordered_map<uint32_t, size_t> numbers_; // number -> body, once the few are full
};

class Planet final : public NamedObject {
public:
    // The `moons` value for "oo" (very many).
    static constexpr int ManyMoons = 32000;
    // Moons may have moons of their own, but only this many levels below their planet; deeper
    // `moon` elements are refused, so no document can nest the reading without bound.
    static constexpr int MaxMoonNesting = 32;

    // Reads the element (no required attributes); `parent` is the planet of a moon, null for a
    // planet. `valid` tells whether it succeeded.
    Planet(XmlElement& element, Text& messages, StarSystem* system, Planet* parent);
    ~Planet() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* attributeName(int k) const override;

    bool isMoon() const { return parent != nullptr; }

    // Completes and checks the orbit and body data; false (with a message) on the first problem.
    // `earlier` holds the bodies of the same list before this one, which is at `position`; the
    // body joins it when it passes.
    bool checkBody(Text& messages, BodyRegistry& earlier, size_t position);
    // Registers the names and places of this body (moons are registered by their planet's caller)
    // with the body's system as the object to go to.
    void collectSearchEntries(SearchIndex& index) const;
    // One row of the planet list in the system panel, ending with a line break.
    void writePlanetLine(Text& out) const;
    // The comment as main-world details; false when there is no comment.
    bool writeMainWorldDetails(Text& out, bool wroteSomething) const;
    // The message prefix of checkBody ("System ..., Planet ..., Mond X (2): ").
    void checkPrefix(Text& out) const;

    std::vector<std::unique_ptr<Planet>> moons; // in document order
    int moonCount = -1;                         // the `moons` attribute; -1 = not given
    StarSystem* system = nullptr;               // owning system (not owned)
    Planet* parent = nullptr;                   // planet of a moon (not owned)
    uint32_t number = 0;                        // position in the system / around the planet
    Text type;
    double distance = 0;     // semi-major axis, millions of km; 0 = not given
    double aphelion = 0;     // millions of km; 0 = not given
    double perihelion = 0;   // millions of km; 0 = not given
    double eccentricity = -1;    // -1 = not given
    double inclination = -1000;  // radians; -1000 = not given
    double revolution = 0;   // days; 0 = not given
    double diameter = 0;     // km; 0 = not given
    double radius = 0;       // km; 0 = not given
    double rotation = 0;     // hours, negative for retrograde; 0 = not given
    double gravity = 0;      // Earth gravities; 0 = not given
    double obliquity = -1000;    // radians; -1000 = not given
    double mass = 0;         // Earth masses; 0 = not given
    double temperatureMin = -1000; // kelvin; -1000 = not given
    double temperatureMax = -1000;
    double temperatureAvg = -1000;
    double heightMax = 0;
    Text atmosphere;
    Text capital;
    NameList cities;
    NameList oceans;
    NameList streams;
    NameList mountains;
    NameList continents;
    bool mainWorld = false;

private:
    static const AttributeTable<Planet>& attributes();
    bool applyMoonCount(const Text& value, int k);
    bool applySize(const Text& value, int k);
    bool applyRotation(const Text& value, int k);
    bool applyMainWorld(const Text& value, int k);

    int nesting_ = 0; // 0 for a planet, 1 for its moons, 2 for their moons, ...
};
