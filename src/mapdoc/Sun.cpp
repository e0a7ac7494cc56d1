/*
 * Reads one star from its element and turns its data into lines for the system panel. The
 * constructor loads the values through the static attribute table, and those not given keep marks
 * that the writers test. parseSpectralType splits the type text into luminosity, class and digit,
 * and describeSun chooses its words from the first two. writeSunLine joins the names, that
 * description and the physical values, and works out diameter, density and the ratios to the Sun
 * from the stored radius and mass.
 */
#include "mapdoc/Sun.h"

#include "foundation/NumberFormat.h"
#include "xml/ValueParsers.h"

#include <cmath>

namespace {

// The numbers follow the order of the entries in attributes(), counting on after the base's two.
// applySize tells diameter from radius by the 6, so an entry put in before diameter must change it
// too.
enum SunAttribute : int {
    AttrColorStr = 3,
    AttrDiameter = 6,
};

// The spectral classes in temperature order, with the colour words of the description.
const char spectralClasses[] = "OBAFGKM";
// Indexed by the position of a letter in spectralClasses, so both lists need the same order and
// length. The split after the escape keeps the b of "blau" from being read as a hex digit.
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
// The reciprocal of about 1.4008 g/cm³, the mean density that counts as one Sun here.
constexpr double DensityToSol = 0.7138857465383380285;

} // namespace

// Takes an optional prefix, a capital class letter and then optionally a digit with up to two
// letters after it. "dM5" gives luminosity 1, class 6 and subclass 5; "G2V" gives -1, 4 and 2.
// `out` is written only on success.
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
    // Case decides here: a small letter can only be a prefix. "g2" therefore fails, because a
    // class letter would have to follow the g, while "G2" starts with its class.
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
    // A capital letter outside the list is no error. The type still parses, and describeSun then
    // leaves out the colour word.
    result.classIndex = found ? static_cast<int>(found - spectralClasses) : -1;
    ++p;
    if (*p != '\0') {
        // What follows the class letter must begin with a digit, so "G2V" passes and "GV" fails.
        if (!isDigit(*p))
            return false;
        result.subclass = *p - '0';
        ++p;
        for (; *p != '\0'; ++p)
            if (!CharClass::has(*p, CharClass::Letter))
                return false;
    }
    // Replaces whatever class the letter gave. In "wD" the D is not in the list and would leave
    // -1; index 3 supplies a colour word, the one for white-yellow.
    if (whiteDwarf)
        result.classIndex = 3;
    out = result;
    return true;
}

Sun::Sun(XmlElement& element, Text& messages)
{
    // Called here and not in a base constructor, because virtual calls reach Sun's overrides only
    // once construction has come to Sun.
    loadElement(element, messages, 0);
}

Sun::~Sun() = default;

const AttributeTable<Sun>& Sun::attributes()
{
    using R = ValueReader;
    using L = ValueLimits;
    static const AttributeTable<Sun> table(NamedObject::attributes(), {
        {"colorStr", R::Text, {}, &Sun::colorStr},
        {"color", R::Colour, L::noAlpha(), &Sun::color},
        {"type", R::Text, {}, &Sun::type},
        {"diameter", R::Custom, {}, &Sun::applySize},
        {"radius", R::Custom, {}, &Sun::applySize},
        {"temperature", R::Temperature, {}, &Sun::temperature},
        {"mass", R::SunMass, L::above(0).finite(), &Sun::mass},
        {"rotation", R::Double, L::above(0), &Sun::rotation},
    });
    return table;
}

const char* Sun::attributeName(int k) const
{
    return attributes().nameOf(k);
}

ApplyResult Sun::applyAttribute(const Text& name, const Text& value)
{
    // Held here, not fetched for every attribute: one of the hot paths of a load.
    static const AttributeTable<Sun>& table = attributes();
    return table.apply(*this, name, value);
}

bool Sun::applySize(const Text& value, int k)
{
    // Diameter or radius, once.
    double number = 0;
    // The negated comparison also refuses NaN. A radius above 0 means that a size was already
    // read, so the first of diameter and radius counts and the second fails. A diameter of 1.4 is
    // stored as radius 0.7.
    if (parseDouble(value.c_str(), number) != ParseOk || !(number > 0) || !std::isfinite(number) || radius > 0)
        return false;
    radius = (k == AttrDiameter) ? number / 2 : number;
    return true;
}

void Sun::describeSun(Text& out) const
{
    // `out` may already hold text, so the length at entry shows whether this call has written
    // anything that needs a comma before the type.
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
        // The colour word takes the ending that suits the noun after it, "gelbe Riesensonne" but
        // "gelber Zwerg". Type "dG2" without a colour text gives "gelber Zwerg, Typ dG2".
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
    // From here the flag covers only this sun's data lines. The first one starts without a line
    // break, and on return the flag tells whether there was any.
    wroteSomething = false;

    auto startLine = [&](const char* label) {
        if (wroteSomething)
            body.appendNewline();
        body.append(label);
        wroteSomething = true;
    };
    if (radius > 0) {
        startLine("     Durchmesser:\t");
        // The radius is in millions of km, so two million times it is the diameter in km: 0.7
        // gives 1400000.
        appendMagnitude(body, radius * 2000000.0, 3);
        body.append(" km");
        const double ratio = radius * RadiusToSol;
        // The ratio is left out when it lies within 0.001 of 1. A radius of 0.7 gives about 1.0045
        // and is shown.
        if (ratio - 1 > 0.001 || 1 - ratio > 0.001) {
            body.append(" (");
            appendReal(body, ratio, 2, false);
            body.append("*Sol)");
        }
    }
    if (mass > 0) {
        startLine("     Masse:\t");
        const bool isSol = names.findName("Sol") >= 0;
        // Sol shows kilograms without a ratio, in the list too. Other suns show both in the full
        // view and only the solar masses in the list.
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
        // The radius check also keeps the division away from 0. The line break is written
        // directly, since the mass line has just been written before it.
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
    // A temperature of 0 counts as given, unlike a 0 in the other values, because the mark for not
    // given is negative.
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
