#pragma once

// StellarObject: base of every object that stands at a point of the map (star systems,
// galaxies and star clusters, the scenery stars and the map's own pseudo-systems). It carries
// position, priority, size, type and marker, colour, display flags (in its DepthNode),
// affiliation, races, keywords, issues, constellations, picture and label, and the pieces of
// information text the classes share.
//
// Positions are map units (light years, vertical axis second) while loading and scene units
// after the map called toScene.
//
// Attributes 3 to 23 (after NamedObject's 1 and 2); the handler returns the attribute number on
// success and its negation on failure. Derived classes number theirs from 24 on.

#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "mapdoc/DepthNode.h"
#include "mapdoc/InfoContext.h"
#include "mapdoc/NamedObject.h"
#include "xml/NameList.h"

#include <cstdint>

class SearchIndex;
class Volume;

// Display styles that markers give (StellarObject::marker after a marker was applied).
enum DisplayStyle : int {
    StyleStar = 0,
    StyleBlackHole = 1,
    StyleElliptic = 2,
    StyleSpiral = 3,
    StyleIrregular = 4,
    StyleRaumknoten = 5,
    StyleSombrero = 6,
    StyleCompass = 7, // the map's compass marks only
};

class StellarObject : public NamedObject {
public:
    enum : int {
        AttrPosition = 3,
        AttrPositionX,
        AttrPriority,
        AttrSizeFactor,
        AttrArea,
        AttrRaces,
        AttrAffiliation,
        AttrKeywords,
        AttrType,
        AttrMarker,
        AttrColor,
        AttrHalo,
        AttrFake,
        AttrRotate,
        AttrUpline,
        AttrIssues,
        AttrImage,
        AttrLabel,
        AttrTranslate,
        AttrGoto,
        AttrConstellation,
        StellarAttributeCount = AttrConstellation, // 23
    };
    static constexpr uint64_t RequiredPosition = uint64_t{1} << (AttrPosition - 1);

    // Flags clear, colour (0.5, 0.5, 0.5), size factor 1, affiliation index -1.
    StellarObject();
    ~StellarObject() override;

    // Attributes 3 to 23; `name`, `comment` and unknown names go to NamedObject.
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // races, race, keywords, keyword, issues, issue, area (each malformed() on failure); other
    // tags go to NamedObject.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    // Entries 1 to 23 of the table below.
    const char* attributeName(int k) const override;

    // 0 here (scenery stars), 1 star systems, 2 galaxies.
    virtual int classCode() const { return 0; }
    // Position in `distances` of one of this object's names, or -1.
    virtual int distanceIndex(const NameList& distances) const = 0;
    // Whether `name` names this object (for a system: also its suns, planets and moons).
    virtual bool matchesName(const char* name) const = 0;
    // Fills `out` with the names for the panel title and labels; nothing here.
    virtual void labelNames(NameList& out) const;
    // The picture of the object: `image` in "pix" (as given, then with ".jpg"), then each name
    // with ".jpg". Cached once found; empty when there is none.
    virtual const Text& imagePath() const;
    // The information slot: fills the texts of the information display.
    virtual void writeInfo(const InfoContext& context, Text& title, Text& secondLine, Text& caption,
                           Text& region, Text& body, bool listMode) const = 0;
    virtual bool hasPlanetTable() const = 0;
    // Base part: races under "Volk", keywords under "Schl\xFCsselwort" and the second
    // constellation name under "Sonne". Systems and galaxies call it after their own entries.
    virtual void collectSearchEntries(SearchIndex& index);
    // The class-specific lines of the relations text.
    virtual void writeClassRelations(Text& out, bool& written) const = 0;
    // Estimated length of the relations text, 0 when there is nothing to write:
    // 16 * (races + issues) + 6 * (volumes of the map).
    virtual int infoLength(const InfoContext& context) const;

    // position = (position - centre) * sceneScale; the packed colour from the colour; a fake
    // object loses its upline.
    void toScene(const Vec3& centre, float sceneScale);
    // Applies marker m (0 to 17): size factor, colour, flags; `marker` becomes its display style.
    void applyMarker(int m);

    // Information text pieces (markup bytes: 0x85 rule, 0x81/0x80 bold on/off).
    // "von der Erde aus " ... when there are constellations or a position_x text.
    void writeSkyPosition(Text& out, bool& written) const;
    // The galactic sector sentence, with the setting infoQuadrant.
    void writeGalacticSector(const InfoContext& context, Text& out) const;
    // Influence regions (with infoInfluence), the class lines, races and issues.
    void writeRelations(const InfoContext& context, Text& out, bool& written) const;

    bool hasFlag(uint32_t flag) const { return node.hasFlag(flag); }
    void setFlag(uint32_t flag, bool on) { node.setFlag(flag, on); }
    bool isFake() const { return node.hasFlag(FlagFake); }
    bool isUnplaced() const { return node.hasFlag(FlagUnplaced); }

    // The marker keywords, short and long form side by side (marker = index / 2).
    static const char* const markerKeywords[36];

    DepthNode node;
    Vec3 position;
    Text positionX;
    uint32_t priority = 0;
    float sizeFactor = 1.0f;
    Text area;
    NameList races;
    Text type;
    int marker = 0;
    Text affiliation;
    int affiliationIndex = -1;
    NameList keywords;
    NameList issues;
    Vec3 colour{0.5f, 0.5f, 0.5f};
    uint32_t packedColour = 0; // 0x00RRGGBB, set by toScene
    NameList constellations;
    Text gotoName;
    StellarObject* gotoTarget = nullptr;     // unplaced objects: the placed stand-in
    const Volume* containingVolume = nullptr; // set by the volume assignment
    Text image;
    Text label;
    Text displayTexts[2]; // 0 main label, 1 alternative label

protected:
    // The attribute table that derived classes build theirs on.
    static const AttributeTable<StellarObject>& attributes();

private:
    bool applyPosition(const Text& value, int k);
    bool applyNameList(const Text& value, int k);
    bool applyType(const Text& value, int k);
    bool applyMarkerKeyword(const Text& value, int k);
    void storeFlag(const AttributeValue& value, int k);
    bool applyTranslate(const Text& value, int k);

    mutable Text imagePath_;
};
