/*
 * Turns an attribute's text into a typed value and checks it against the row's limits.
 * readAttributeValue parses the readers that yield a double and passes the others to readOther.
 * AttributeTable::apply stores the value only after a true return, so a refused attribute leaves
 * the object's member as it was.
 */
#include "xml/AttributeTable.h"

#include "xml/ValueParsers.h"

namespace {

bool readNumber(int status, double number, const ValueLimits& limits, AttributeValue& out)
{
    if (status != ParseOk || !limits.allows(number))
        return false;
    out.number = number;
    return true;
}

// Limits apply to each component as parsed, before any reordering; one refused component refuses
// the whole vector.
bool readVector(const char* text, VectorMode mode, bool toScene, const ValueLimits& limits, AttributeValue& out)
{
    float p[3];
    if (parseVector(text, p, mode) != ParseOk)
        return false;
    for (float c : p) {
        if (!limits.allows(c))
            return false;
    }
    // With toScene, components 1, 2, 3 become (1, 3, 2).
    out.vector = toScene ? Vec3{p[0], p[2], p[1]} : Vec3{p[0], p[1], p[2]};
    return true;
}

// The readers of 32-bit numbers, colours, vectors and phase sets.
bool readOther(ValueReader reader, const ValueLimits& limits, const char* v, AttributeValue& out)
{
    switch (reader) {
    case ValueReader::Bool: return parseBool(v, out.flag) == ParseOk;
    case ValueReader::Int: {
        int32_t n = 0;
        // Parsing is a statement of its own because argument order is unspecified: inside the
        // readNumber call, n could be copied before parseInt filled it.
        const int status = parseInt(v, n);
        return readNumber(status, n, limits, out);
    }
    case ValueReader::Unsigned: {
        uint32_t n = 0;
        const int status = parseUnsigned(v, n);
        return readNumber(status, n, limits, out);
    }
    case ValueReader::Float: {
        float f = 0.0f;
        const int status = parseFloat(v, f);
        return readNumber(status, f, limits, out);
    }
    case ValueReader::Colour: {
        uint32_t c = 0;
        // The packed value is compared as a number, so under noAlpha 0xFF000000 is refused and
        // 0x00FFFFFF passes.
        if (parseColor(v, c) != ParseOk || !limits.allows(c))
            return false;
        out.bits = c;
        return true;
    }
    case ValueReader::Vector: return readVector(v, VectorMode::Plain, false, limits, out);
    case ValueReader::SceneVector: return readVector(v, VectorMode::Plain, true, limits, out);
    case ValueReader::SceneAngles: return readVector(v, VectorMode::Angle, true, limits, out);
    // Phase sets, like booleans, ignore the limits.
    case ValueReader::PhaseSet: return parsePhaseSet(v, out.bits);
    default: return false; // texts, names, Custom and Ignored are not read here
    }
}

} // namespace

bool readAttributeValue(ValueReader reader, const ValueLimits& limits, const Text& text, AttributeValue& out)
{
    const char* v = text.c_str();
    // The readers of doubles share the check of the number read.
    double d = 0.0;
    int status = ParseMalformed;
    switch (reader) {
    case ValueReader::Double: status = parseDouble(v, d); break;
    case ValueReader::Angle: status = parseAngle(v, d); break;
    case ValueReader::Distance: status = parseDistance(v, d); break;
    case ValueReader::SunMass: status = parseMass(v, d, MassUnit::Sun); break;
    case ValueReader::PlanetMass: status = parseMass(v, d, MassUnit::Planet); break;
    case ValueReader::Temperature: status = parseTemperature(v, d); break;
    default: return readOther(reader, limits, v, out);
    }
    return readNumber(status, d, limits, out);
}
