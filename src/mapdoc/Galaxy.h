#pragma once

// Galaxy: a galaxy or a star cluster shown as one point of the map. Besides the stellar fields
// it knows its catalogue designations (Messier and NGC numbers, further catalogue names), an
// optional diameter and mass, and the systems and planets known in it. Its `type` or `marker`
// chooses the symbol (spiral, elliptic, irregular, sombrero, ...).
//
// Read inline or from a library entry (`lookup`); after reading, the size factor is scaled down
// by 1000 and the two display texts are chosen.

#include "foundation/Text.h"
#include "mapdoc/StellarObject.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <initializer_list>

class Library;
class SearchIndex;

class Galaxy final : public StellarObject {
public:
    enum : int {
        AttrMessier = StellarObject::StellarAttributeCount + 1, // 24
        AttrNgc,
        AttrCatalog,
        AttrDiameter,
        AttrRadius,
        AttrMass,
        AttrLookup,
        AttrSystems,
        GalaxyAttributeCount = AttrSystems, // 31
    };
    static constexpr uint64_t RequiredNameAndPosition =
        (uint64_t{1} << (AttrName - 1)) | (uint64_t{1} << (AttrPosition - 1));

    // Reads the element (through its library entry when it has a `lookup`); the map keeps the
    // galaxy if `valid` is set. `library` may be null (nothing can be looked up then).
    Galaxy(XmlElement& element, Text& messages, const Library* library);
    ~Galaxy() override;

    // Document object slots: attributes 24 to 31, children `systems` and `system`; the rest goes
    // to StellarObject.
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* attributeName(int k) const override;

    // Stellar object slots.
    int classCode() const override { return 2; }
    // The first common name, else the Messier designation, the NGC designation, the first common
    // catalogue name; -1 if none is in the list.
    int distanceIndex(const NameList& distances) const override;
    // A name, a set designation (exactly as written, "M 31"), or a catalogue name (ignoring case).
    bool matchesName(const char* name) const override;
    // Calls visit(upper) with the upper-cased form of every name matchesName can accept (a
    // designation is accepted only as written, so a hit on its upper-cased form still needs
    // matchesName to confirm it).
    template <class Visit>
    void forEachNameKey(const Visit& visit) const
    {
        for (int i = 0; i < names.count(); ++i)
            visit(names.upperAt(i));
        for (const Text* designation : {&messierText, &ngcText}) {
            if (designation->isEmpty())
                continue;
            Text upper = *designation;
            upper.toUpper();
            visit(upper.c_str());
        }
        for (int i = 0; i < catalog.count(); ++i)
            visit(catalog.upperAt(i));
    }
    void labelNames(NameList& out) const override;
    // The stellar search, then "<designation>.jpg" in "pix" for the Messier and NGC designations
    // and every catalogue name.
    const Text& imagePath() const override;
    void writeInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                   Text& region, Text& body, bool listMode) const override;
    bool hasPlanetTable() const override { return false; }
    // Names, designations and catalogue names under "Galaxis/Sternhaufen", the known systems under
    // "System" and planets under "Planet", then the stellar entries.
    void collectSearchEntries(SearchIndex& index) override;
    // "bekannte..." with the known systems and planets.
    void writeClassRelations(Text& out, bool& written) const override;
    int infoLength(const InfoContext& context) const override;

    // The information slot of a galaxy (list mode is not used).
    void writeGalaxyInfo(const InfoContext& context, Text& title, Text& second, Text& caption,
                         Text& region, Text& body) const;
    // The caption line: the kind of object from `type`, then diameter and mass.
    void writeCaption(Text& caption) const;
    // "NGC n / M m", whichever is set, the first catalogue name, or the first name.
    Text designation() const;

    // Adds one entry of the known systems: "System/Planet/Planet"; "/Planet" holds planets only.
    void addKnownEntry(const char* entry);
    // Splits `value` into entries (comma-separated, as names are) and adds each.
    void addKnownEntries(const char* value);

    uint32_t messier = 0; // 0: none
    Text messierText;     // "M " and the number, empty when none
    uint32_t ngc = 0;     // 0: none
    Text ngcText;         // "NGC " and the number, empty when none
    NameList catalog;
    Text knownText;       // the known systems and planets as shown
    NameList knownSystems;
    NameList knownPlanets;
    float diameter = 0.0f; // light years, 0: not given
    float mass = 0.0f;     // millions of solar masses, 0: not given

private:
    static const AttributeTable<Galaxy>& attributes();
    bool applyDesignation(const Text& value, int k);
    bool applySize(const Text& value, int k);
    bool applySystems(const Text& value, int k);
    void finish();

    mutable Text galaxyImagePath_;
};
