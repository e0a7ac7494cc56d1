// deps: xml foundation
// libFuzzer target: every value parser of the document schema on one input, plus the name list,
// the text-content readers and the encoded-position round trip. Links xml and foundation.

#include "xml/ColourNames.h"
#include "xml/EncodedPosition.h"
#include "xml/KeywordIndex.h"
#include "xml/NameList.h"
#include "xml/TextContent.h"
#include "xml/ValueParsers.h"
#include "xml/XmlNode.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Keeps the optimiser from dropping results.
volatile uint64_t sink;

// The sum is unsigned, so it may wrap; a negative status cast by a caller merely adds a large
// number.
void use(uint64_t v) { sink = sink + v; }

// A successful parser may leave the end pointer null or set it anywhere from the first character
// up to the terminating NUL. For a text of length 3, offsets 0 to 3 pass and 4 aborts, which the
// fuzzer reports as a crash.
void checkEnd(const char* text, size_t length, const char* end)
{
    if (end != nullptr && (end < text || end > text + length))
        std::abort();
}

void runNumberParsers(const char* text, size_t length)
{
    const char* end = nullptr;
    // Starts at zero because the value is used below even when the parser refuses the text.
    int32_t i = 0;
    if (parseInt(text, i, &end) == ParseOk)
        checkEnd(text, length, end);
    uint32_t u = 0;
    // Reset before the next parser, or a position left by the previous one could be checked in its
    // place.
    end = nullptr;
    if (parseUnsigned(text, u, &end) == ParseOk)
        checkEnd(text, length, end);
    double d = 0;
    end = nullptr;
    if (parseDouble(text, d, &end) == ParseOk)
        checkEnd(text, length, end);
    float f = 0;
    end = nullptr;
    if (parseFloat(text, f, &end) == ParseOk) {
        checkEnd(text, length, end);
        if (f != 0 && std::abs(f) < 1.1754943e-38f)
            std::abort(); // below the normalised range must have been refused
    }
    end = nullptr;
    if (parseAngle(text, d, &end) == ParseOk)
        checkEnd(text, length, end);
    end = nullptr;
    uint32_t hex = 0;
    if (parseHex(text, hex, &end) == ParseOk)
        checkEnd(text, length, end);
    use(static_cast<uint64_t>(i) + u + hex);
}

void runCompoundParsers(const char* text, size_t length)
{
    float v[3];
    const char* end = nullptr;
    if (parseVector(text, v, VectorMode::Plain, &end) == ParseOk)
        checkEnd(text, length, end);
    end = nullptr;
    if (parseVector(text, v, VectorMode::Angle, &end) == ParseOk)
        checkEnd(text, length, end);

    float list[8];
    // The largest request equals the size of the list; zero covers a call that wants no numbers.
    for (int n : {0, 1, 3, 8}) {
        int count = -1;
        end = nullptr;
        int status = parseFloatList(text, list, n, count, &end);
        // Success means exactly n numbers; a refusal may report any count from 0 to n. With n = 3,
        // a failed parse may report 2, a successful one must report 3. The start value -1 exposes
        // a call that never sets the count.
        if (count < 0 || count > n || (status == ParseOk && count != n))
            std::abort();
        if (status == ParseOk)
            checkEnd(text, length, end);
    }

    uint32_t colour = 0;
    use(static_cast<uint64_t>(parseColor(text, colour)) + colour);
    use(lookupColourName(text, colour) ? colour : 0);

    if (parsePosition(text, v))
        use(std::bit_cast<uint32_t>(v[0]));

    uint32_t mask = 0;
    use(parsePhaseSet(text, mask) ? mask : 0);

    bool b = false;
    use(static_cast<uint64_t>(parseBool(text, b)));
    static const char* const keywords[] = {"none", "sphere", "ellipsoid", ""};
    // Static, so the index is built on the first input only, over an array that lives as long as
    // it does.
    static const KeywordIndex keywordIndex(keywords);
    use(static_cast<uint64_t>(lookupKeyword(text, keywordIndex) + 1));

    double d = 0;
    use(static_cast<uint64_t>(parseDistance(text, d)));
    use(static_cast<uint64_t>(parseMass(text, d, MassUnit::Sun)));
    use(static_cast<uint64_t>(parseMass(text, d, MassUnit::Planet)));
    if (parseTemperature(text, d) == ParseOk && d < 0)
        std::abort();
}

void runEncodedPosition(const char* text)
{
    float out[3];
    // Decodes, encodes and decodes again. The two sets of coordinates are compared bit for bit,
    // not by value, so 0 and -0 would count as different. A text that does not decode is skipped.
    if (decodePosition(text, out)) {
        // A token that decodes must be the one its coordinates encode to.
        Text again = encodePosition(out[0], out[1], out[2], 0);
        float back[3];
        if (!decodePosition(again.c_str(), back) || std::memcmp(out, back, sizeof out) != 0)
            std::abort();
    }
}

void runNames(const char* text)
{
    NameList list;
    list.addNames(text);
    list.addName(text);
    // Equal names may resolve to an earlier entry: for index 2, a result of 0 passes and 3 aborts.
    for (int i = 0; i < list.count(); ++i)
        if (list.findName(list.at(i)) > i)
            std::abort(); // an item is always found at or before its own index
    NameList copy;
    copy.addNamesFrom(list, 3);
    use(static_cast<uint64_t>(list.firstCommon(copy) + 1));
    Text out;
    list.formatNames(out, true, 3);
    list.joinNames(out, -1, -1, ", ");

    // Wraps the input as the only child of an element, since the text-content readers take an
    // element, not a plain string.
    XmlElement element(Text("text"), 1);
    element.children.push_back(std::make_unique<XmlText>(Text(text)));
    Text collapsed;
    use(static_cast<uint64_t>(richTextKind(element, &collapsed) + 1) + static_cast<uint64_t>(collapsed.length()));
    addTextAsNames(element, list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The parsers read NUL-terminated texts; a NUL inside the input simply ends the text.
    std::vector<char> buffer(data, data + size);
    buffer.push_back('\0');
    const char* text = buffer.data();
    // Measured up to the first NUL, not taken from size: "ab", NUL, "cd" gives 2, so an end
    // pointer beyond that NUL is caught. Empty input gives 0 thanks to the appended NUL.
    size_t length = std::strlen(text);

    runNumberParsers(text, length);
    runCompoundParsers(text, length);
    runEncodedPosition(text);
    runNames(text);
    return 0;
}
