#include "mapdoc/Label.h"

#include "mapdoc/ElementValues.h"
#include "xml/ValueParsers.h"

const char* const Label::attributeNames[AttributeCount + 1] = {
    "", "name", "text", "size", "color", "position", "align", "translate", "phase",
};

Label::Label(XmlElement& element, Text& messages, const MapDocument* owningMap) : map(owningMap)
{
    loadElement(element, messages, RequiredTextColorPosition);
}

Label::~Label() = default;

const char* Label::attributeName(int k) const
{
    return k >= 1 && k <= AttributeCount ? attributeNames[k] : "";
}

int Label::applyChild(XmlElement&, Text&)
{
    return 0;
}

int Label::applyAttribute(const Text& attribute, const Text& value)
{
    const int k = lookupKeyword(attribute.c_str(), attributeNames + 1, AttributeCount) + 1;
    const char* v = value.c_str();
    switch (k) {
    case AttrName:
        name = value;
        return k;
    case AttrText:
        if (value.isEmpty())
            return -k;
        text = value;
        return k;
    case AttrSize: {
        float f = 0.0f;
        if (parseFloat(v, f) != ParseOk || !(f > 0.0f))
            return -k;
        size = f;
        return k;
    }
    case AttrColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk)
            return -k;
        colour = c | 0xFF000000u;
        return k;
    }
    case AttrPosition:
        return resolveElementPosition(map, value, position) ? k : -k;
    case AttrAlign: {
        int32_t n = 0;
        if (parseInt(v, n) != ParseOk || n < 0 || n > 3)
            return -k;
        alignment = n;
        return k;
    }
    case AttrTranslate:
        return applyTranslation(value, position) ? k : -k;
    case AttrPhase:
        return parsePhaseSet(v, phaseMask) ? k : -k;
    default:
        return 0;
    }
}

void Label::toScene(const Vec3& mapCentre, float sceneScale)
{
    position = (position - mapCentre) * sceneScale;
}
