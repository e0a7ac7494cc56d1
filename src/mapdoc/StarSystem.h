#pragma once

// StarSystem: a point of the map with its suns and planets. Written inline in the map, taken from
// a library entry (`lookup`), or read from a separate system file (`file`, nested up to 15
// levels). After reading, the system checks its suns and planets, derives its colour and total
// mass, finds its main world and decides which names it shows; it also writes its information
// panel texts.
//
// Built without an element it is a pseudo-system: the compass marks of the map are four of them.

#include "foundation/Text.h"
#include "mapdoc/Planet.h"
#include "mapdoc/StellarObject.h"
#include "mapdoc/Sun.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

#include <memory>
#include <vector>

class Library;
class SearchIndex;

class StarSystem final : public StellarObject {
public:
    // A pseudo-system: the defaults only (flags Unplaced, Upline, Rotate, Halo; grey colour).
    StarSystem();
    // Reads the element (a `file` and a `lookup` are followed), then finishes the system. The
    // map keeps it if `valid` is set. `library` may be null (no library entries to look up).
    StarSystem(XmlElement& element, Text& messages, const Library* library);
    ~StarSystem() override;

    // Document object slots.
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* attributeName(int k) const override;

    // Stellar object slots.
    int classCode() const override { return 1; }
    int distanceIndex(const NameList& distances) const override;
    bool matchesName(const char* name) const override;
    void labelNames(NameList& out) const override;
    void writeInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                   Text& region, Text& body, bool listMode) const override;
    bool hasPlanetTable() const override;
    void collectSearchEntries(SearchIndex& index) override;
    // Systems add no lines of their own to the relations text.
    void writeClassRelations(Text& out, bool& written) const override;

    // The information slot of a system.
    void writeSystemInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                         Text& region, Text& body, bool listMode) const;

    int sunCount() const { return static_cast<int>(suns.size()); }

    Text mainWorldName;                        // the `mainworld` attribute (set at most once)
    std::vector<std::unique_ptr<Sun>> suns;    // in document order
    std::vector<std::unique_ptr<Planet>> planets; // in document order
    int statedPlanets = -1;                    // the `planets` attribute; -1 = not given
    Planet* mainWorld = nullptr;               // one of `planets` (or a moon), or none
    double totalMass = 0;                      // solar masses; -1000 marks a missing sun mass

    // Nesting of system files more than this many levels deep is refused.
    static constexpr int MaxFileDepth = 15;

private:
    static const AttributeTable<StarSystem>& attributes();
    bool applyMainWorldName(const Text& value, int k);
    bool readElement(XmlElement& element, Text& messages, const Library* library);
    bool readFile(XmlElement& element, Text& messages, const Text& path);
    bool readLookup(XmlElement& element, Text& messages, const Library* library);
    void finish(Text& messages);

    int fileDepth_ = 0; // system files opened along the current chain
};
