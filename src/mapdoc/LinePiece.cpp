#include "mapdoc/LinePiece.h"

#include "mapdoc/ElementValues.h"
#include "xml/ValueParsers.h"

#include <memory>

const char* const LinePiece::attributeNames[AttributeCount + 1] = {
    "", "from", "to", "color", "phase", "subdivisions",
};

LinePiece::LinePiece(XmlElement& element, Text& messages, const MapDocument* owningMap,
                     uint32_t pieceBudget)
    : map(owningMap), pieceBudget_(pieceBudget)
{
    loadElement(element, messages, RequiredFromToColor);
}

LinePiece::LinePiece(const LinePiece& line, const Vec3& pieceFrom, const Vec3& pieceTo)
    : phaseMask(line.phaseMask), from(pieceFrom), to(pieceTo), colour(line.colour), map(line.map),
      pieceBudget_(0)
{
    valid = true;
}

LinePiece::~LinePiece() = default;

const char* LinePiece::attributeName(int k) const
{
    return k >= 1 && k <= AttributeCount ? attributeNames[k] : "";
}

int LinePiece::applyChild(XmlElement&, Text&)
{
    return 0;
}

int LinePiece::applyAttribute(const Text& attribute, const Text& value)
{
    const int k = lookupKeyword(attribute.c_str(), attributeNames + 1, AttributeCount) + 1;
    const char* v = value.c_str();
    switch (k) {
    case AttrFrom:
        return resolveElementPosition(map, value, from) ? k : -k;
    case AttrTo:
        return resolveElementPosition(map, value, to) ? k : -k;
    case AttrColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk)
            return -k;
        colour = colourToRGBA(c);
        return k;
    }
    case AttrPhase:
        return parsePhaseSet(v, phaseMask) ? k : -k;
    case AttrSubdivisions: {
        uint32_t n = 0;
        if (parseUnsigned(v, n) != ParseOk || n > pieceBudget_)
            return -k;
        subdivisions = n;
        return k;
    }
    default:
        return 0;
    }
}

void LinePiece::toScene(const Vec3& mapCentre, float sceneScale)
{
    from = (from - mapCentre) * sceneScale;
    to = (to - mapCentre) * sceneScale;
}

void LinePiece::splitLine(std::vector<std::unique_ptr<LinePiece>>& lines)
{
    if (subdivisions == 0)
        return;
    const uint32_t n = subdivisions;
    const Vec3 start = from;
    const Vec3 end = to;
    const Vec3 step = (end - start) / static_cast<float>(static_cast<double>(n) + 1.0);
    to = start + step;
    Vec3 previous = to;
    lines.reserve(lines.size() + n);
    for (uint32_t i = 1; i <= n; ++i) {
        const Vec3 next = i == n ? end : start + step * static_cast<float>(i + 1);
        lines.push_back(std::unique_ptr<LinePiece>(new LinePiece(*this, previous, next)));
        previous = next;
    }
}
