#pragma once

// Sun: one star of a star system, read from a `sun` element. Besides its names and comment it
// carries a colour word, a packed colour, the spectral type and physical data; values that were
// not given keep their "not given" marks (see the fields).

#include "foundation/Text.h"
#include "mapdoc/NamedObject.h"
#include "xml/XmlNode.h"

#include <cstdint>

// A spectral type read from text such as "G2", "dM5", "gK0" or "wD".
struct SpectralType {
    int luminosity = -1; // -1 no prefix, 0 giant ('g'), 1 dwarf ('d', and 'w' white dwarf)
    int classIndex = -1; // 0..6 for O, B, A, F, G, K, M; -1 for any other class letter
    int subclass = 0;    // the digit after the letter, 0 when there is none
};

// False when the text is not a spectral type (empty, too long, wrong shape).
bool parseSpectralType(const char* type, SpectralType& out);

class Sun final : public NamedObject {
public:
    // Reads the element (no required attributes); `valid` tells whether it succeeded.
    Sun(XmlElement& element, Text& messages);
    ~Sun() override;

    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    const char* attributeName(int k) const override;

    // One entry of the system panel's sun list: a line break first when `wroteSomething`, the
    // names in bold, the description, then the physical data lines. Clears `wroteSomething`.
    void writeSunLine(Text& body, bool listMode, bool& wroteSomething) const;
    // Colour word, luminosity word and type, e.g. "gelb, Typ G2" (appended to `out`).
    void describeSun(Text& out) const;

    Text colorStr;
    uint32_t color = 0;         // 0x00RRGGBB
    Text type;                  // spectral type as written
    double radius = 0;          // millions of km; 0 = not given
    double temperature = -1000; // kelvin; -1000 = not given
    double mass = 0;            // solar masses; 0 = not given
    double rotation = 0;        // hours; 0 = not given

private:
    static const AttributeTable<Sun>& attributes();
    bool applySize(const Text& value, int k);
};
