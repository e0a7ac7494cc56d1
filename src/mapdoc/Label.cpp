/*
 * Fills a map label from its XML element through a table that ties each attribute to a member or a
 * handler, then moves it into scene coordinates. The constructor does the reading, so toScene
 * comes after it, and only once, because it overwrites the map position it starts from.
 */
#include "mapdoc/Label.h"

#include "mapdoc/ElementValues.h"
#include "xml/ValueParsers.h"

Label::Label(XmlElement& element, Text& messages, const MapDocument* owningMap) : map(owningMap)
{
    loadElement(element, messages, RequiredTextColorPosition);
}

Label::~Label() = default;

const AttributeTable<Label>& Label::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    // The rows follow the enum from AttrName on; the required mask is built from the same numbers,
    // so a new row needs its enum value at the same place.
    static const AttributeTable<Label> table(AttrName, {
        {"name", R::Text, {}, &Label::name},
        {"text", R::Text, L::notEmpty(), &Label::text},
        {"size", R::Float, L::above(0), &Label::size},
        {"color", R::Colour, {}, &Label::storeColour},
        {"position", R::Custom, {}, &Label::applyPosition},
        {"align", R::Int, L::between(0, 3), &Label::alignment},
        {"translate", R::Custom, {}, &Label::applyTranslate},
        {"phase", R::PhaseSet, {}, &Label::phaseMask},
    });
    return table;
}

const char* Label::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Label::applyChild(XmlElement&, Text&)
{
    return ApplyResult::unknown();
}

ApplyResult Label::applyAttribute(const Text& attribute, const Text& value)
{
    return attributes().apply(*this, attribute, value);
}

// Forces the alpha byte: 0x00FF8000 is stored as 0xFFFF8000.
void Label::storeColour(const AttributeValue& value, int)
{
    // Labels are always opaque.
    colour = value.bits | 0xFF000000u;
}

bool Label::applyPosition(const Text& value, int)
{
    return resolveElementPosition(map, value, position);
}

bool Label::applyTranslate(const Text& value, int)
{
    return applyTranslation(value, position);
}

void Label::toScene(const Vec3& mapCentre, float sceneScale)
{
    position = (position - mapCentre) * sceneScale;
}
