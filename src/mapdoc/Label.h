#pragma once

// Label: a free text shown at a point of the map, given as coordinates or as the name of a
// system or galaxy defined earlier. Labels can be limited to phases like lines and volumes.

#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "xml/AttributeTable.h"
#include "xml/DocumentObject.h"
#include "xml/XmlNode.h"

#include <cstdint>

class MapDocument;

class Label final : public DocumentObject {
public:
    enum : int {
        AttrName = 1,
        AttrText,
        AttrSize,
        AttrColor,
        AttrPosition,
        AttrAlign,
        AttrTranslate,
        AttrPhase,
        AttributeCount = AttrPhase,
    };
    static constexpr uint64_t RequiredTextColorPosition = (uint64_t{1} << (AttrText - 1)) |
                                                          (uint64_t{1} << (AttrColor - 1)) |
                                                          (uint64_t{1} << (AttrPosition - 1));

    // Reads the element. `map` resolves object names (null: coordinates only).
    Label(XmlElement& element, Text& messages, const MapDocument* map);
    ~Label() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // Labels have no children.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    const char* displayName() const override { return name.c_str(); }
    const char* attributeName(int k) const override;

    // position = (position - mapCentre) * sceneScale.
    void toScene(const Vec3& mapCentre, float sceneScale);

    bool inPhase(uint32_t mask) const { return (phaseMask & mask) != 0; }

    uint32_t phaseMask = 0xFFFFFFFFu;
    Text name;
    Text text;                   // the words shown
    float size = 1.0f;
    uint32_t colour = 0xFFFFFFFFu; // 0xAARRGGBB, always opaque
    Vec3 position;
    int alignment = 0; // bit 0 clear: centred horizontally; bit 1: raised
    const MapDocument* map;

private:
    static const AttributeTable<Label>& attributes();
    void storeColour(const AttributeValue& value, int k);
    bool applyPosition(const Text& value, int k);
    bool applyTranslate(const Text& value, int k);
};
