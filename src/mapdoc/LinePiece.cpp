/*
 * Reads a straight line from XML and cuts it into equal pieces. The constructor resolves both ends
 * and accepts subdivisions up to the given budget; splitLine then shortens this object to the
 * first piece and appends the rest to the caller's list. Pieces take over the coordinates as they
 * are at that moment, so those split off before toScene need their own conversion.
 */
#include "mapdoc/LinePiece.h"

#include "mapdoc/ElementValues.h"
#include "xml/ValueParsers.h"

#include <memory>

LinePiece::LinePiece(XmlElement& element, Text& messages, const MapDocument* owningMap,
                     uint32_t pieceBudget)
    : map(owningMap), pieceBudget_(pieceBudget)
{
    loadElement(element, messages, RequiredFromToColor);
}

// Nothing is read from XML here, so valid is set directly.
LinePiece::LinePiece(const LinePiece& line, const Vec3& pieceFrom, const Vec3& pieceTo)
    : phaseMask(line.phaseMask), from(pieceFrom), to(pieceTo), colour(line.colour), map(line.map),
      pieceBudget_(0)
{
    valid = true;
}

LinePiece::~LinePiece() = default;

const AttributeTable<LinePiece>& LinePiece::attributes()
{
    using R = ValueReader;
    static const AttributeTable<LinePiece> table(AttrFrom, {
        {"from", R::Custom, {}, &LinePiece::applyEnd},
        {"to", R::Custom, {}, &LinePiece::applyEnd},
        {"color", R::Colour, {}, &LinePiece::colour},
        {"phase", R::PhaseSet, {}, &LinePiece::phaseMask},
        {"subdivisions", R::Custom, {}, &LinePiece::applySubdivisions},
    });
    return table;
}

const char* LinePiece::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult LinePiece::applyChild(XmlElement&, Text&)
{
    return ApplyResult::unknown();
}

ApplyResult LinePiece::applyAttribute(const Text& attribute, const Text& value)
{
    return attributes().apply(*this, attribute, value);
}

bool LinePiece::applyEnd(const Text& value, int k)
{
    return resolveElementPosition(map, value, k == AttrFrom ? from : to);
}

bool LinePiece::applySubdivisions(const Text& value, int)
{
    // No more pieces than the map's splitting may still make.
    uint32_t n = 0;
    // With a budget of 10, 10 is accepted and 11 is rejected, leaving subdivisions unchanged.
    if (parseUnsigned(value.c_str(), n) != ParseOk || n > pieceBudget_)
        return false;
    subdivisions = n;
    return true;
}

void LinePiece::toScene(const Vec3& mapCentre, float sceneScale)
{
    from = (from - mapCentre) * sceneScale;
    to = (to - mapCentre) * sceneScale;
}

// Makes n + 1 pieces: from 0 to 12 with n = 3 the step is 3, this object keeps 0 to 3, and 3 to 6,
// 6 to 9 and 9 to 12 are appended. Call it once, as subdivisions stays set.
void LinePiece::splitLine(std::vector<std::unique_ptr<LinePiece>>& lines)
{
    if (subdivisions == 0)
        return;
    const uint32_t n = subdivisions;
    const Vec3 start = from;
    const Vec3 end = to;
    // Adding 1.0 in double keeps the largest uint32_t from wrapping to 0.
    const Vec3 step = (end - start) / static_cast<float>(static_cast<double>(n) + 1.0);
    to = start + step;
    Vec3 previous = to;
    lines.reserve(lines.size() + n);
    for (uint32_t i = 1; i <= n; ++i) {
        // Points are computed from start to avoid summing rounding errors, and the last one is end
        // itself, so the line closes exactly.
        const Vec3 next = i == n ? end : start + step * static_cast<float>(i + 1);
        lines.push_back(std::unique_ptr<LinePiece>(new LinePiece(*this, previous, next)));
        previous = next;
    }
}
