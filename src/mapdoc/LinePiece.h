#pragma once

// LinePiece: a straight line of a map between two points, each given as coordinates or as the
// name of a system or galaxy defined earlier. A line with subdivisions is cut into that many
// more pieces of equal length when the map is finished; the pieces join the map's line list.

#include "foundation/Colour.h"
#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapDocument;

class LinePiece final : public DocumentObject {
public:
    enum : int {
        AttrFrom = 1,
        AttrTo,
        AttrColor,
        AttrPhase,
        AttrSubdivisions,
        AttributeCount = AttrSubdivisions,
    };
    static constexpr uint64_t RequiredFromToColor = (uint64_t{1} << (AttrFrom - 1)) |
                                                    (uint64_t{1} << (AttrTo - 1)) |
                                                    (uint64_t{1} << (AttrColor - 1));
    // Splitting never makes more pieces than this for one map; `subdivisions` beyond what is
    // left of it is an invalid value.
    static constexpr uint32_t MaxSplitPieces = 1u << 20;

    // Reads the element. `map` resolves object names (null: coordinates only); `pieceBudget` is
    // how many pieces the map's splitting may still make.
    LinePiece(XmlElement& element, Text& messages, const MapDocument* map,
              uint32_t pieceBudget = MaxSplitPieces);
    ~LinePiece() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // Lines have no children.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    // Lines have no name.
    const char* displayName() const override { return ""; }
    const char* attributeName(int k) const override;

    // Both end points to scene units: (p - mapCentre) * sceneScale.
    void toScene(const Vec3& mapCentre, float sceneScale);
    // With n subdivisions: this line becomes the first of n + 1 equal pieces and the n others
    // are appended to `lines` (with this line's colour and phases and no subdivisions); the last
    // ends exactly at the former end point.
    void splitLine(std::vector<std::unique_ptr<LinePiece>>& lines);

    bool inPhase(uint32_t mask) const { return (phaseMask & mask) != 0; }

    uint32_t phaseMask = 0xFFFFFFFFu;
    Vec3 from;
    Vec3 to;
    RGBA colour; // alpha from the value's top byte (a transparency)
    const MapDocument* map;
    uint32_t subdivisions = 0;

private:
    static const AttributeTable<LinePiece>& attributes();
    bool applyEnd(const Text& value, int k);
    bool applySubdivisions(const Text& value, int k);
    // A piece cut from `line`.
    LinePiece(const LinePiece& line, const Vec3& pieceFrom, const Vec3& pieceTo);

    uint32_t pieceBudget_;
};
