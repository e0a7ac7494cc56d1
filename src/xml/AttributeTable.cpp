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

bool readVector(const char* text, VectorMode mode, bool toScene, const ValueLimits& limits, AttributeValue& out)
{
    float p[3];
    if (parseVector(text, p, mode) != ParseOk)
        return false;
    for (float c : p) {
        if (!limits.allows(c))
            return false;
    }
    out.vector = toScene ? Vec3{p[0], p[2], p[1]} : Vec3{p[0], p[1], p[2]};
    return true;
}

} // namespace

bool readAttributeValue(ValueReader reader, const ValueLimits& limits, const Text& text, AttributeValue& out)
{
    const char* v = text.c_str();
    switch (reader) {
    case ValueReader::Custom:
    case ValueReader::Ignored:
    case ValueReader::Names:
    case ValueReader::Text:
    case ValueReader::TrimmedText: return false;
    case ValueReader::Bool: return parseBool(v, out.flag) == ParseOk;
    case ValueReader::Int: {
        int32_t n = 0;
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
    case ValueReader::Double: {
        double d = 0.0;
        const int status = parseDouble(v, d);
        return readNumber(status, d, limits, out);
    }
    case ValueReader::Angle: {
        double d = 0.0;
        const int status = parseAngle(v, d);
        return readNumber(status, d, limits, out);
    }
    case ValueReader::Distance: {
        double d = 0.0;
        const int status = parseDistance(v, d);
        return readNumber(status, d, limits, out);
    }
    case ValueReader::SunMass:
    case ValueReader::PlanetMass: {
        double d = 0.0;
        const int status = parseMass(v, d, reader == ValueReader::SunMass ? MassUnit::Sun : MassUnit::Planet);
        return readNumber(status, d, limits, out);
    }
    case ValueReader::Temperature: {
        double d = 0.0;
        const int status = parseTemperature(v, d);
        return readNumber(status, d, limits, out);
    }
    case ValueReader::Colour: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk || !limits.allows(c))
            return false;
        out.bits = c;
        return true;
    }
    case ValueReader::Vector: return readVector(v, VectorMode::Plain, false, limits, out);
    case ValueReader::SceneVector: return readVector(v, VectorMode::Plain, true, limits, out);
    case ValueReader::SceneAngles: return readVector(v, VectorMode::Angle, true, limits, out);
    case ValueReader::PhaseSet: return parsePhaseSet(v, out.bits);
    }
    return false;
}
