#pragma once

// MapDocument: the object built from the root `sxmap` of a map file. It reads the map's
// attributes (name, extent, camera start, display defaults, colours), creates one object per
// child element through the child-tag table, and then finishes the map: it resolves the names
// the attributes refer to, converts every position into scene units ((p - centre) * scale /
// radius, vertical axis second), gives the affiliations their colours and places the compass
// marks. The map owns every object it was built from.
//
// Construction reads and finishes; the caller keeps the map when `valid` is set.

#include "config/Settings.h"
#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "mapdoc/ObjectNameIndex.h"
#include "mapdoc/StellarObject.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/NameList.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class Library;
class SearchIndex;
class StarSystem;
// The classes of the remaining child tags (scenery, volumes, lines, labels, scripts).
class Scenery;
class Volume;
class LinePiece;
class Label;
class Script;

class MapDocument : public DocumentObject {
public:
    // Attribute numbers (table order).
    enum : int {
        AttrName = 1,
        AttrType,
        AttrAuthor,
        AttrCopyright,
        AttrVersion,
        AttrDate,
        AttrHome,
        AttrCenter,
        AttrRadius,
        AttrRasterWidth,
        AttrShowRaster,
        AttrView,
        AttrFocus,
        AttrStarSize,
        AttrPriority,
        AttrMinDistance,
        AttrMaxDistance,
        AttrShowNEWS,
        AttrShowCoordSys,
        AttrShowLines,
        AttrShowUplines,
        AttrShowLabels,
        AttrShowHalos,
        AttrShowTransparentScenery,
        AttrSceneryColor,
        AttrShowVolumes,
        AttrShowFilledVolumes,
        AttrSubdivisions,
        AttrShowLegendVolumes,
        AttrShowLegendAffiliations,
        AttrPhases,
        AttrColors,
        AttrBgColor,
        AttrLabelColor,
        AttrLabelling,
        AttrDistances,
        AttrInfoInfluence,
        AttrInfoQuadrant,
        AttrClusters,
        AttrShowSkybox,
        AttrSkyboxName,
        AttrSkyboxBrightness,
        AttrScale,
        AttrLabelFactor,
        AttrSceneryLevel,
        AttrCloudSize,
        AttrCloudGiants,
        AttributeCount = AttrCloudGiants, // 47
    };

    // Child tag numbers (applyChild's result on success).
    enum : int {
        ChildSystem = 1,
        ChildGalaxy,
        ChildScenery,
        ChildSphere,
        ChildEllipsoid,
        ChildLine,
        ChildLabel,
        ChildLibrary,
        ChildPhase,
        ChildClusters,
        ChildSplash,
        ChildScript,
        ChildTagCount = ChildScript,
    };

    enum MapKind : int { KindNotGiven = 0, KindGalaxy = 1, KindUniverse = 2 };
    enum GalaxySubtype : int { SubtypePlain = 0, SubtypeSpiral = 1, SubtypeElliptic = 2 };

    // Reads `root` (an `sxmap` element) and finishes the map. `userSettings` is copied into
    // `mapSettings`. Messages are appended to `messages`.
    MapDocument(XmlElement& root, Text& messages, const Settings& userSettings);
    ~MapDocument() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* displayName() const override { return name.c_str(); }
    const char* attributeName(int k) const override;

    // The first placed object whose matchesName accepts `objectName` (unplaced objects are not
    // searched), or null.
    StellarObject* findObject(const char* objectName) const;
    StellarObject* findObject(const Text& objectName) const { return findObject(objectName.c_str()); }
    // A position text, else the position of findObject (as stored at that moment: map units
    // while loading). False if neither.
    bool resolvePosition(const Text& text, Vec3& out) const;
    // The caption of phase i, or null.
    const char* phaseName(int i) const;
    // Placed objects first, then the unplaced ones.
    void collectSearchEntries(SearchIndex& index) const;
    // The non-fake placed object nearest to `point` (first on ties), or null.
    StellarObject* nearestObject(const Vec3& point) const;
    // The first placed object exactly at `point`, or null.
    StellarObject* findAtPosition(const Vec3& point) const;
    // Marks both label-cache slots of every placed object as not cached.
    void resetLabelSlots();
    // The map information text: formatted (markup for panels) or plain (message boxes, with
    // extra tabs). `sceneryLevel` is the detail level the scenery element counts are given for.
    void writeInfo(Text& out, bool formatted, int sceneryLevel) const;
    // Names of the volumes that contain `point` (scene units), added with addNames.
    void volumeNamesContaining(const Vec3& point, NameList& out) const;
    // The influence regions (Volume.h): the exclusive volumes of the phases in `mask` (their
    // number), and the placed objects assigned to them (the number assigned).
    int updateExclusiveVolumes(uint32_t mask);
    int assignToVolumes();

    float sceneScale() const { return scale / radius; }

    // Texts.
    Text name;
    Text author;
    Text copyright;
    Text version;
    Text date;
    Text homeName;
    Text centerName;
    Text focusName; // "*": the focus was given as coordinates
    bool typeGiven = false;
    int kind = KindNotGiven;
    int galaxySubtype = SubtypePlain;

    StellarObject* homeObject = nullptr;
    std::unique_ptr<XmlElement> splash;

    // Owned objects, in document order.
    std::vector<std::unique_ptr<StellarObject>> stellarObjects; // placed systems and galaxies
    std::vector<std::unique_ptr<Scenery>> sceneryObjects;
    std::vector<std::unique_ptr<Volume>> volumes;
    std::vector<std::unique_ptr<LinePiece>> lines;
    std::vector<std::unique_ptr<StellarObject>> unplacedObjects; // position "*"
    std::vector<std::unique_ptr<Label>> labels;
    std::vector<std::unique_ptr<Script>> scripts;

    std::vector<Text> affiliationNames;
    std::vector<Vec3> affiliationColors;
    std::vector<uint32_t> affiliationPackedColors; // 0x00RRGGBB
    std::vector<Text> phaseTexts;
    std::vector<std::unique_ptr<StarSystem>> compassMarks; // N, E, W, S

    Vec3 center;
    float radius = 0.0f;
    float rasterWidth = 0.0f;
    // Camera start: distance (light years), azimuth, elevation while loading; after finishing the
    // camera position in scene units.
    Vec3 view{0.0f, 0.7f, 0.3f};
    Vec3 focus;
    Vec3 starSize{1.0f, 1.0f, 1.0f};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    int phases = 0;
    int sceneryLevel = 0;
    Vec3 sceneryColor{1.0f, 1.0f, 1.0f};
    float cloudSize = 0.025f;
    float cloudGiants = 0.0f;
    int namedAffiliationCount = 0; // affiliations whose name does not begin with a digit
    int clusters = -1;             // -1: not given
    uint32_t bgColor = 0;
    uint32_t labelColor = 0xFFE0E0E0u;
    int labelling = 0;
    float scale = 1.0f;
    float labelFactor = 1.0f;
    Vec3 boundsMin;
    Vec3 boundsMax;
    NameList distances;
    std::vector<StellarObject*> distanceObjects; // one per `distances` item, null where none matched
    std::vector<int> clusterTable;               // clusters x clusters, row order; empty when none
    bool clusterTableGiven = false;
    Settings mapSettings;
    uint32_t highestPriority = 0;
    Text skyboxName;
    float skyboxBrightness = 0.25f;

private:
    // One row of the child-tag table: the builder creates the object, keeps it when valid and
    // returns the table result (the tag number, or the failure code). A row without builder is
    // a tag whose class this build does not have: it is refused like an unknown tag.
    struct ChildTag {
        const char* tag;
        ApplyResult (MapDocument::*build)(XmlElement& child, Text& messages);
    };
    static const ChildTag childTags[ChildTagCount];

    ApplyResult buildSystem(XmlElement& child, Text& messages);
    ApplyResult buildLibrary(XmlElement& child, Text& messages);
    ApplyResult buildPhase(XmlElement& child, Text& messages);
    ApplyResult buildClusters(XmlElement& child, Text& messages);
    ApplyResult buildSplash(XmlElement& child, Text& messages);
    ApplyResult buildScenery(XmlElement& child, Text& messages);
    ApplyResult buildScript(XmlElement& child, Text& messages);
    ApplyResult buildGalaxy(XmlElement& child, Text& messages);
    ApplyResult buildSphere(XmlElement& child, Text& messages);
    ApplyResult buildEllipsoid(XmlElement& child, Text& messages);
    ApplyResult buildLine(XmlElement& child, Text& messages);
    ApplyResult buildLabel(XmlElement& child, Text& messages);
    void placeStellar(std::unique_ptr<StellarObject> object);

    static const AttributeTable<MapDocument>& attributes();
    bool applyType(const Text& value, int k);
    bool applyCentre(const Text& value, int k);
    bool applyFocus(const Text& value, int k);
    bool applyStarSize(const Text& value, int k);
    bool applyDistanceLimit(const Text& value, int k);
    void storeBoolSetting(const AttributeValue& value, int k);
    void storeIntSetting(const AttributeValue& value, int k);
    bool applyColours(const Text& value, int k);
    void storeLabelColour(const AttributeValue& value, int k);
    void indexObject(const StellarObject& object, uint32_t index);

    bool finish(Text& messages);
    void createCompassMarks();

    XmlElement* element_ = nullptr; // the root while it is read (for message prefixes)
    std::unique_ptr<Library> library_; // only while the map is read
    bool minDistanceGiven_ = false;
    uint32_t splitLinePieces_ = 0; // pieces the subdivided lines will add when finished
    // Name index of the placed objects for findObject: hash of an upper-cased name -> index in
    // stellarObjects of the first object with that name. A hit is confirmed with matchesName;
    // on a miss (a hash shared by two names) the objects are searched in order. Objects whose
    // names the map cannot enumerate are listed in unindexed_ and always tried in order.
    ObjectNameIndex nameIndex_;
    std::vector<uint32_t> unindexed_;
};
