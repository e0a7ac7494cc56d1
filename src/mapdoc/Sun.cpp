#include "mapdoc/Sun.h"

#include "foundation/NumberFormat.h"
#include "xml/KeywordIndex.h"
#include "xml/ValueParsers.h"

namespace {

enum SunAttribute : int {
    AttrColorStr = 3,
    AttrColor = 4,
    AttrType = 5,
    AttrDiameter = 6,
    AttrRadius = 7,
    AttrTemperature = 8,
    AttrMass = 9,
    AttrRotation = 10,
};

const char* const sunAttributeNames[] = {
    "name", "comment", "colorStr", "color", "type", "diameter", "radius", "temperature", "mass", "rotation",
};
constexpr int sunAttributeCount = static_cast<int>(sizeof sunAttributeNames / sizeof sunAttributeNames[0]);

// The spectral classes in temperature order, with the colour words of the description.
const char spectralClasses[] = "OBAFGKM";
const char* const classColourWords[] = {
    "blau", "wei\xDF" "blau", "wei\xDF", "wei\xDF" "gelb", "gelb", "orangerot", "rot",
};
const char* const luminosityWords[] = {"Riesensonne", "Zwerg"};

bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One solar radius is 0.696855 million km; one solar mass 1.9834e30 kg.
constexpr double RadiusToSol = 1.4350290593384514;
constexpr double SolarMassKg = 1.9834e30;
// Mass in solar masses over radius³ in millions of km³ gives g/cm³ with this factor.
constexpr double DensityFactor = 0.4735018711926979;
constexpr double DensityToSol = 0.7138857465383380285;

} // namespace

bool parseSpectralType(const char* type, SpectralType& out)
{
    if (type == nullptr || *type == '\0')
        return false;
    const char* p = type;
    int length = 0;
    while (p[length] != '\0')
        ++length;
    if (length > 6)
        return false;
    if (!CharClass::has(*p, CharClass::Letter))
        return false;

    SpectralType result;
    bool whiteDwarf = false;
    if (!isUpperLetter(*p)) {
        switch (*p) {
        case 'g': result.luminosity = 0; break;
        case 'd': result.luminosity = 1; break;
        case 'w':
            result.luminosity = 1;
            whiteDwarf = true;
            break;
        default: return false;
        }
        ++p;
    }
    // After the prefix: the class letter, then optionally a digit and at most two letters.
    int rest = 0;
    while (p[rest] != '\0')
        ++rest;
    if (rest > 4)
        return false;
    if (!isUpperLetter(*p))
        return false;
    const char* found = nullptr;
    for (const char* c = spectralClasses; *c != '\0'; ++c)
        if (*c == *p)
            found = c;
    result.classIndex = found ? static_cast<int>(found - spectralClasses) : -1;
    ++p;
    if (*p != '\0') {
        if (!isDigit(*p))
            return false;
        result.subclass = *p - '0';
        ++p;
        for (; *p != '\0'; ++p)
            if (!CharClass::has(*p, CharClass::Letter))
                return false;
    }
    if (whiteDwarf)
        result.classIndex = 3;
    out = result;
    return true;
}

Sun::Sun(XmlElement& element, Text& messages)
{
    loadElement(element, messages, 0);
}

Sun::~Sun() = default;

const char* Sun::attributeName(int k) const
{
    return (k >= 1 && k <= sunAttributeCount) ? sunAttributeNames[k - 1] : "";
}

int Sun::applyAttribute(const Text& name, const Text& value)
{
    // `name` and `comment` (the first two entries) belong to NamedObject.
    static const KeywordIndex attributeIndex(sunAttributeNames + AttrColorStr - 1, sunAttributeCount - AttrColorStr + 1);
    const int found = attributeIndex.find(name.c_str());
    const int k = found >= 0 ? AttrColorStr + found : 0;
    if (k == 0)
        return NamedObject::applyAttribute(name, value);

    const char* v = value.c_str();
    double number = 0;
    switch (k) {
    case AttrColorStr: colorStr = value; return k;
    case AttrColor: {
        uint32_t c = 0;
        if (parseColor(v, c) != ParseOk || (c & 0xFF000000u) != 0)
            return -k;
        color = c;
        return k;
    }
    case AttrType: type = value; return k;
    case AttrDiameter:
    case AttrRadius:
        if (parseDouble(v, number) != ParseOk || !(number > 0) || radius > 0)
            return -k;
        radius = (k == AttrDiameter) ? number / 2 : number;
        return k;
    case AttrTemperature:
        if (parseTemperature(v, number) != ParseOk)
            return -k;
        temperature = number;
        return k;
    case AttrMass:
        if (parseMass(v, number, MassUnit::Sun) != ParseOk || !(number > 0))
            return -k;
        mass = number;
        return k;
    case AttrRotation:
        if (parseDouble(v, number) != ParseOk || !(number > 0))
            return -k;
        rotation = number;
        return k;
    default: return 0;
    }
}

void Sun::describeSun(Text& out) const
{
    const int before = out.length();
    SpectralType spectral;
    const bool parsed = !type.isEmpty() && parseSpectralType(type.c_str(), spectral);
    bool colourWord = false;
    if (!colorStr.isEmpty()) {
        out.append(colorStr);
        colourWord = true;
    } else if (parsed && spectral.classIndex >= 0) {
        out.append(classColourWords[spectral.classIndex]);
        colourWord = true;
    }
    if (parsed && spectral.luminosity >= 0) {
        if (colourWord)
            out.append(spectral.luminosity > 0 ? "er " : "e ");
        out.append(luminosityWords[spectral.luminosity]);
    }
    if (!type.isEmpty()) {
        if (parsed)
            out.append(", Typ ");
        else if (out.length() > before)
            out.append(", ");
        out.append(type);
    }
}

void Sun::writeSunLine(Text& body, bool listMode, bool& wroteSomething) const
{
    if (wroteSomething)
        body.appendNewline();
    body.append("  \x81");
    if (names.isEmpty())
        body.append('?');
    else
        names.joinNames(body, 0, -1, " / ");
    body.append('\x80');
    if (!colorStr.isEmpty() || !type.isEmpty()) {
        body.append(" (");
        describeSun(body);
        body.append(')');
    }
    body.append("\t`");
    wroteSomething = false;

    auto startLine = [&](const char* label) {
        if (wroteSomething)
            body.appendNewline();
        body.append(label);
        wroteSomething = true;
    };
    if (radius > 0) {
        startLine("     Durchmesser:\t");
        appendMagnitude(body, radius * 2000000.0, 3);
        body.append(" km");
        const double ratio = radius * RadiusToSol;
        if (ratio - 1 > 0.001 || 1 - ratio > 0.001) {
            body.append(" (");
            appendReal(body, ratio, 2, false);
            body.append("*Sol)");
        }
    }
    if (mass > 0) {
        startLine("     Masse:\t");
        const bool isSol = names.findName("Sol") >= 0;
        if (isSol || !listMode) {
            appendMagnitude(body, mass * SolarMassKg, 3);
            body.append("kg");
            if (!isSol) {
                body.append(" (");
                appendReal(body, mass, 2, false);
                body.append("*Sol)");
            }
        } else {
            appendReal(body, mass, 2, false);
            body.append("*Sol");
        }
        if (!listMode && radius > 0) {
            const double density = mass * DensityFactor / (radius * radius * radius);
            body.append("\n     Dichte:\t");
            appendSmall(body, density);
            body.append(" g/cm\xB3");
            const double ratio = density * DensityToSol;
            if (ratio - 1 > 0.001 || 1 - ratio > 0.001) {
                body.append(" (");
                appendSmall(body, ratio);
                body.append("*Sol)");
            }
        }
    }
    if (temperature >= 0) {
        startLine("     Oberfl\xE4" "chentemperatur:\t");
        appendReal(body, temperature, 0, false);
        body.append(" K");
    }
    if (!listMode && rotation > 0) {
        startLine("     Rotation:\t");
        appendReal(body, rotation, 1, false);
        body.append(" h");
    }
}
