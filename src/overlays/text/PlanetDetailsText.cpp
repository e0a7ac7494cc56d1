/*
 * Turns one planet or moon into the German title and the marked-up text of its details panel. The
 * panel text is strung together from the type, the data table, the place-name table and the
 * comment, and a part that came out empty adds nothing, not even a separator. Inside a table each
 * line tests its own value and appends itself only when that value is given. The order of the data
 * lines matters in one place: the revolution line must run before the rotation line, because it
 * finds out whether the body turns once per orbit.
 */
#include "overlays/text/PlanetDetailsText.h"

#include "foundation/NumberFormat.h"
#include "mapdoc/Planet.h"
#include "mapdoc/RichText.h"
#include "mapdoc/StarSystem.h"
#include "mapdoc/Sun.h"
#include "xml/NameList.h"

#include <cmath>

namespace {

// The document values for inclination and obliquity are in radians; the second factor is 1/pi.
constexpr double RadiansToDegrees = 180 * 0.3183098861837907;
constexpr double AstronomicalUnitsPerMillionKm = 0.006684587153547039;
constexpr double EarthDiametersPerKm = 7.839239e-5;  // one over 12,756.34 km
constexpr double EarthMassKg = 5.9742e24;
// Grams per cubic centimetre from Earth masses over the cubed radius in km.
constexpr double DensityFactor = 1426235191529.4016;
// One over 5.4967 g/cm3, the density that DensityFactor gives for one Earth mass and a radius of
// about 6378.17 km.
constexpr double EarthDensitiesPerGramCm3 = 0.18192698;
constexpr double KelvinAtZeroCelsius = 273.16;

// The tests against 0 are made on the single-precision value, as the panel always made them.
float single(double x) { return static_cast<float>(x); }

bool differsFromOne(double x, double limit) { return std::fabs(x - 1) > limit; }

// " (RATIO*Terra)" unless the body is within a thousandth of the Earth's value.
void appendEarthRatio(Text& out, double ratio)
{
    // A ratio of 1.0005 adds nothing, while 1.002 is written out.
    if (!differsFromOne(ratio, 0.001))
        return;
    out.append(" (");
    appendSmall(out, ratio);
    out.append("*Terra)");
}

// The body the distances and periods are measured against, by name: the planet of a moon, the
// first sun of a planet's system; empty when that body has no name.
Text referenceName(const Planet& body)
{
    Text name;
    if (body.isMoon()) {
        // A nameless parent leaves the result empty; it does not fall back to the sun, so the
        // callers drop their "zu" or "um" phrase.
        if (body.parent->hasName())
            name = body.parent->displayName();
    } else if (body.system != nullptr && !body.system->suns.empty() && body.system->suns[0]->hasName()) {
        name = body.system->suns[0]->displayName();
    }
    return name;
}

void appendTemperature(Text& out, const char* label, double kelvin)
{
    // Given temperatures are tested on the double: 0 K is a temperature, -1000 means none.
    if (!(kelvin >= 0))
        return;
    out.append(label);
    out.append(":\t~");
    // The value is stored in kelvin and shown in degrees Celsius, so 288 K becomes 14.84 before
    // rounding to one decimal.
    appendReal(out, kelvin - KelvinAtZeroCelsius, 1, false);
    // The literal is split because a hex escape takes every hex digit that follows: "\xB0C" would
    // be read as one oversized character. The same split protects the umlauts before c and d
    // further down.
    out.append(" \xB0" "C\n");
}

// Heading and list, the formatted list's trailing whitespace removed (and its leading whitespace
// too with `trimBoth`).
void appendNameList(Text& out, const char* heading, const NameList& list, bool showCount, bool trimBoth)
{
    // Returning before the heading keeps a table without names at its bare start and end bytes,
    // which buildPlanetDetailsText relies on.
    if (list.isEmpty())
        return;
    Text formatted;
    list.formatNames(formatted, showCount, 4);
    if (trimBoth)
        formatted.trim();
    else
        formatted.trimRight();
    out.append(heading);
    out.append(formatted);
    out.appendNewline();
}

void startTable(Text& out)
{
    out.append(static_cast<char>(MarkupTableStart));
    out.append('*');
}

void endTable(Text& out)
{
    // Drops the line feed of the last row, so that no blank row precedes the end byte. In an empty
    // table the trimming stops at the '*', which leaves exactly three bytes.
    out.trimRight();
    out.append(static_cast<char>(MarkupTableEnd));
}

} // namespace

Text planetDetailsTitle(const Planet& body)
{
    Text title;
    if (body.hasName()) {
        body.names.joinNames(title, 0, -1, " / ");
    } else if (body.isMoon()) {
        // Moon 2 of planet 3 becomes "Mond 3.2".
        title.append("Mond ");
        appendUnsigned(title, body.parent->number);
        title.append('.');
        appendUnsigned(title, body.number);
    } else {
        title.append("Planet ");
        appendUnsigned(title, body.number);
    }
    return title;
}

Text planetDataTable(const Planet& body)
{
    const bool moon = body.isMoon();
    const Text reference = referenceName(body);
    Text out;
    startTable(out);

    // The stored distance is in millions of kilometres: 149.6 is shown as 149.6 million km and as
    // 1.00 AE. Test and output both use the single-precision value.
    const float distance = single(body.distance);
    if (distance > 0) {
        out.append("mittlerer Abstand");
        if (!reference.isEmpty()) {
            out.append(" zu ");
            out.append(reference);
        }
        out.append(":\t~");
        if (moon)
            out.append('`');
        appendMagnitude(out, static_cast<double>(distance) * 1000000.0, 3);
        out.append(" km");
        if (!moon) {
            out.append(" (");
            appendReal(out, static_cast<double>(distance) * AstronomicalUnitsPerMillionKm, 2, false);
            out.append(" AE)");
        }
        out.appendNewline();
    }
    // Aphelion is the farthest point of the orbit, perihelion the nearest.
    if (single(body.aphelion) > 0) {
        out.append("Aphel (fernster Punkt):\t~");
        appendMagnitude(out, body.aphelion * 1000000.0, 3);
        out.append(" km\n");
    }
    if (single(body.perihelion) > 0) {
        out.append("Perihel (n\xE4" "chster Punkt):\t~");
        appendMagnitude(out, body.perihelion * 1000000.0, 3);
        out.append(" km\n");
    }
    if (single(body.eccentricity) > 0) {
        out.append("Bahnexzentrizit\xE4t:\t~");
        appendReal(out, body.eccentricity, 3, false);
        out.appendNewline();
    }
    // -1000 marks an inclination that is not given. Zero is a given value and is shown as '-',
    // without the main world it would be measured against.
    if (single(body.inclination) != -1000) {
        out.append("Neigung der Bahn");
        const Planet* mainWorld = body.system != nullptr ? body.system->mainWorld : nullptr;
        if (single(body.inclination) != 0 && mainWorld != nullptr && mainWorld->hasName()) {
            out.append(" gg\xFC. ");
            out.append(mainWorld->displayName());
        }
        out.append(":\t~");
        if (single(body.inclination) == 0) {
            out.append('-');
        } else {
            appendReal(out, body.inclination * RadiansToDegrees, 2, false);
            out.append('\xB0');
        }
        out.appendNewline();
    }
    // Zero is a valid tilt and is printed; the test drops negative values, including a -1000.
    if (single(body.obliquity) >= 0) {
        out.append("Neigung der Achse zur Bahn:\t~");
        appendReal(out, body.obliquity * RadiansToDegrees, 2, false);
        out.append("\xB0\n");
    }

    // The revolution line decides whether the body turns once per orbit, which the rotation
    // line then shows.
    bool tidallyLocked = false;
    if (single(body.revolution) > 0) {
        out.append("Umlauf");
        if (!reference.isEmpty()) {
            out.append(" um ");
            out.append(reference);
        }
        if (!moon)
            out.append(" (1 Jahr)");
        out.append(":\t~");
        appendReal(out, body.revolution, 2, false);
        out.append(" d");
        const float rotation = single(body.rotation);
        // Revolution is in days and rotation in hours. With a 24-hour rotation the count of local
        // days would repeat the number just printed, so it is skipped. Negative, retrograde
        // rotations are skipped as well, so they get neither a day count nor the once-per-orbit
        // mark.
        if (rotation > 0 && std::fabs(rotation - 24.0f) > 0.0001f) {
            const double daysPerOrbit = body.revolution * 24 / static_cast<double>(rotation);
            // An orbit of 10 d with a 16 h rotation gives 10 * 24 / 16 = 15 local days. An orbit
            // of 27.32 d with a 655.7 h rotation gives 0.99997, which is within 0.003 of one, so
            // the body counts as turning once per orbit.
            if (differsFromOne(daysPerOrbit, 0.003)) {
                out.append(" (");
                appendReal(out, daysPerOrbit, 2, false);
                out.append(" Pl-d)");
            } else {
                tidallyLocked = true;
            }
        }
        out.appendNewline();
    }
    if (single(body.rotation) != 0) {
        const bool retrograde = single(body.rotation) < 0;
        out.append("Eigendrehung (1 Tag):\t~");
        // The italic mark has to follow the '~' directly, so it is written before either note. The
        // two notes exclude each other, since the once-per-orbit flag needs a positive rotation.
        if (tidallyLocked || retrograde)
            out.append('`');
        if (tidallyLocked)
            out.append("*Einseitendreher* ");
        if (retrograde)
            out.append("*r\xFC" "ckl\xE4ufig* ");
        // The sign only tells the direction, which the note has already put into words, so the
        // length of the day is printed without it.
        appendReal(out, std::fabs(body.rotation), 2, false);
        out.append(" h\n");
    }
    if (single(body.diameter) > 0) {
        out.append("Durchmesser:\t~");
        appendReal(out, body.diameter, 0, true);
        out.append(" km");
        appendEarthRatio(out, body.diameter * EarthDiametersPerKm);
        out.appendNewline();
    }
    if (single(body.mass) > 0) {
        out.append("Masse:\t~");
        // The mass is stored in Earth masses. It is converted for the kilogram figure, while the
        // ratio below takes it as it is.
        appendMagnitude(out, body.mass * EarthMassKg, 3);
        out.append("kg");
        appendEarthRatio(out, body.mass);
        out.appendNewline();
    }
    if (single(body.mass) > 0 && single(body.radius) > 0) {
        // The density is derived, not read from the document, and uses the radius field rather
        // than half the diameter. Mass 1 and radius 6378.17 give about 5.497 g/cm3, a ratio of 1,
        // so no comparison with Earth follows. The test above also keeps the divisor from being
        // zero.
        const float density = single(body.mass * DensityFactor / (body.radius * body.radius * body.radius));
        out.append("Dichte:\t~");
        appendSmall(out, density);
        out.append(" g/cm\xB3");
        appendEarthRatio(out, static_cast<double>(density) * EarthDensitiesPerGramCm3);
        out.appendNewline();
    }
    if (single(body.gravity) > 0) {
        out.append("Gravitation:\t~");
        appendSmall(out, body.gravity);
        out.append(" g\n");
    }
    if (!body.atmosphere.isEmpty()) {
        out.append("Atmosph\xE4re:\t~");
        // A lone "-" states that there is no atmosphere and prints "keine"; an empty text means
        // nothing is known and gives no line.
        if (body.atmosphere.equals("-"))
            out.append("keine");
        else
            out.append(body.atmosphere);
        out.appendNewline();
    }
    appendTemperature(out, "niedrigste Temperatur", body.temperatureMin);
    appendTemperature(out, "h\xF6" "chste Temperatur", body.temperatureMax);
    appendTemperature(out, "Durchschnittstemperatur", body.temperatureAvg);
    if (single(body.heightMax) > 0) {
        out.append("h\xF6" "chste Erhebung:\t~");
        appendReal(out, body.heightMax, 0, false);
        out.append(" m\n");
    }
    endTable(out);
    return out;
}

Text planetNameTable(const Planet& body)
{
    Text out;
    startTable(out);
    if (!body.capital.isEmpty()) {
        out.append("Hauptstadt:\t");
        out.append(body.capital);
        out.appendNewline();
    }
    // The first flag asks for the number of names, which streams and mountains go without; the
    // second also trims the front of the list, for mountains alone.
    appendNameList(out, "St\xE4" "dte", body.cities, true, false);
    appendNameList(out, "Kontinente", body.continents, true, false);
    appendNameList(out, "Ozeane", body.oceans, true, false);
    appendNameList(out, "Fl\xFCsse", body.streams, false, false);
    appendNameList(out, "Berge/Gebirge", body.mountains, false, true);
    endTable(out);
    return out;
}

PlanetDetailsText buildPlanetDetailsText(const Planet& body)
{
    PlanetDetailsText details;
    details.title = planetDetailsTitle(body);

    // A table that holds nothing but its start and end bytes is left out.
    constexpr int EmptyTableLength = 3;
    // A reference into the result: the parts are appended straight to the text that is returned.
    Text& out = details.text;
    bool written = false;
    auto appendPart = [&](const Text& part) {
        // The rule goes in front of every part but the first, so the text neither begins nor ends
        // with one here, whichever parts are absent.
        if (written)
            out.append(static_cast<char>(MarkupRule));
        out.append(part);
        written = true;
    };
    if (!body.type.isEmpty())
        appendPart(body.type);
    const Text data = planetDataTable(body);
    if (data.length() > EmptyTableLength)
        appendPart(data);
    const Text places = planetNameTable(body);
    if (places.length() > EmptyTableLength)
        appendPart(places);
    // The comment comes last and is told whether anything stands before it.
    body.writeComment(out, written);
    return details;
}
