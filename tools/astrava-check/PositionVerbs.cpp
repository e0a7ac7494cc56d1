// astrava-check encode-position X,Y,Z and decode-position TOKEN: make and read the 43-character
// tokens that hide a position from the casual reader of a map.

#include "CheckFormat.h"
#include "Verb.h"

#include "xml/EncodedPosition.h"
#include "xml/ValueParsers.h"

#include <charconv>
#include <cstring>

namespace {

std::string shortestFloat(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same position always gives the same token: the seed comes from the coordinates' bits.
uint32_t seedFor(const float (&xyz)[3])
{
    uint32_t h = 2166136261u;
    for (float f : xyz) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i)
            h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 16777619u;
    }
    return h;
}

CheckOutput runEncodePosition(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return {"Aufruf: astrava-check encode-position X,Y,Z\n", 2};
    float xyz[3];
    const char* end = nullptr;
    const char* text = args[0].c_str();
    bool ok = parseVector(text, xyz, VectorMode::Plain, &end) == ParseOk;
    while (ok && (*end == ' ' || *end == '\t'))
        ++end;
    if (!ok || *end != '\0')
        return {"Keine g\xC3\xBCltige Position (drei Zahlen X,Y,Z erwartet): " + args[0] + "\n", 1};
    Text token = encodePosition(xyz[0], xyz[1], xyz[2], seedFor(xyz));
    return {std::string(token.c_str()) + "\n", 0};
}

CheckOutput runDecodePosition(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return {"Aufruf: astrava-check decode-position TOKEN\n", 2};
    float xyz[3];
    if (!decodePosition(args[0].c_str(), xyz))
        return {"Keine g\xC3\xBCltige verschl\xC3\xBCsselte Position: " + escapeForCheck(args[0].c_str(), static_cast<int>(args[0].size())) + "\n", 1};
    return {shortestFloat(xyz[0]) + "," + shortestFloat(xyz[1]) + "," + shortestFloat(xyz[2]) + "\n", 0};
}

} // namespace

ASTRAVA_CHECK_VERB("encode-position", "X,Y,Z", runEncodePosition);
ASTRAVA_CHECK_VERB("decode-position", "TOKEN", runDecodePosition);
