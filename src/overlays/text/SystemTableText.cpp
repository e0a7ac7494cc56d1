#include "overlays/text/SystemTableText.h"

#include "foundation/NumberFormat.h"
#include "mapdoc/Planet.h"
#include "mapdoc/RichText.h"
#include "mapdoc/StarSystem.h"

#include <cmath>

namespace {

// A cell whose value the body does not have.
constexpr const char* MissingCell = "\xB7  ";

// The distance is stored as a double but was always shown from its single-precision value.
float distanceOf(const Planet& body) { return static_cast<float>(body.distance); }

// Whether a body has the value of a column; a column is there when any body has its value.
bool hasDistance(const Planet& body) { return distanceOf(body) > 0; }
bool hasDiameter(const Planet& body) { return body.diameter > 0; }
bool hasMass(const Planet& body) { return body.mass > 0.01; } // Earth masses
bool hasRevolution(const Planet& body) { return body.revolution != 0; }
// Every rotation that is not 0 is printed, so a system whose bodies all turn backwards still
// needs the column.
bool hasRotation(const Planet& body) { return body.rotation != 0; }

void noteColumns(const Planet& body, SystemTableColumns& columns)
{
    columns.number |= body.number >= 1;
    columns.names |= !body.names.isEmpty();
    columns.distance |= hasDistance(body);
    columns.diameter |= hasDiameter(body);
    columns.mass |= hasMass(body);
    columns.revolution |= hasRevolution(body);
    columns.rotation |= hasRotation(body);
    columns.type |= !body.type.isEmpty();
}

void appendHeader(Text& out, const SystemTableColumns& columns)
{
    const struct {
        bool present;
        const char* heading;
    } headings[] = {
        {columns.number, " "},          {columns.names, "Name"},      {columns.distance, "~Abstand"},
        {columns.diameter, "~Durchm."}, {columns.mass, "~Masse"},     {columns.revolution, "~Uml."},
        {columns.rotation, "~Rot."},
    };
    for (const auto& h : headings) {
        if (!h.present)
            continue;
        out.append(h.heading);
        out.appendTab();
    }
    if (columns.type)
        out.append("Typ");
    out.append("\n \n");
}

void appendRow(Text& out, const Planet& body, const SystemTableColumns& columns)
{
    const bool moon = body.isMoon();
    bool first = true;
    // Every cell after the first present one is preceded by a tab.
    auto startCell = [&]() {
        if (!first)
            out.appendTab();
        first = false;
    };

    if (columns.number) {
        startCell();
        const Planet& planet = moon ? *body.parent : body;
        if (body.number == 0) {
            out.appendSpace();
        } else if (!moon) {
            appendUnsigned(out, planet.number);
        } else {
            out.append("  ");
            if (planet.number != 0)
                appendUnsigned(out, planet.number);
            out.append('.');
            appendUnsigned(out, body.number);
        }
    }
    if (columns.names) {
        startCell();
        if (body.names.isEmpty()) {
            out.append("  \xB7");
        } else if (!moon) {
            out.append(static_cast<char>(MarkupBold));
            body.names.joinNames(out, 0, 2, "/");
            out.append(static_cast<char>(MarkupRegular));
        } else {
            out.append("   ");
            body.names.joinNames(out, 0, 2, "/");
        }
    }
    // A right-aligned value cell: the value when the body has it, else the missing mark.
    auto valueCell = [&](bool present, bool hasValue, auto&& writeValue) {
        if (!present)
            return;
        startCell();
        out.append('~');
        if (hasValue)
            writeValue();
        else
            out.append(MissingCell);
    };
    // Moons' distances and periods are set in italics.
    auto italicForMoon = [&]() {
        if (moon)
            out.append('`');
    };
    valueCell(columns.distance, hasDistance(body), [&]() {
        italicForMoon();
        appendMagnitude(out, static_cast<double>(distanceOf(body)) * 1000000.0, 3); // millions of km
        out.append(" km");
    });
    valueCell(columns.diameter, hasDiameter(body), [&]() {
        appendMagnitude(out, std::floor(body.diameter), 3);
        out.append(" km");
    });
    valueCell(columns.mass, hasMass(body), [&]() {
        appendSmall(out, body.mass);
        out.append(" T");
    });
    valueCell(columns.revolution, hasRevolution(body), [&]() {
        italicForMoon();
        appendDays(out, body.revolution);
    });
    valueCell(columns.rotation, hasRotation(body), [&]() {
        appendReal(out, std::floor(body.rotation + 0.5), 0, true);
        out.append(" h");
    });
    if (columns.type) {
        startCell();
        if (body.type.isEmpty())
            out.appendSpace();
        else
            out.append(body.type);
    }
}

} // namespace

SystemTableText buildSystemTableText(const StarSystem& system)
{
    SystemTableText table;
    for (const auto& planet : system.planets) {
        table.rows.push_back(planet.get());
        for (const auto& moon : planet->moons)
            table.rows.push_back(moon.get());
    }
    for (const Planet* body : table.rows)
        noteColumns(*body, table.columns);

    Text& out = table.text;
    out.append(static_cast<char>(MarkupTableStart));
    out.append('*');
    appendHeader(out, table.columns);
    for (size_t i = 0; i < table.rows.size(); ++i) {
        if (i > 0)
            out.appendNewline();
        appendRow(out, *table.rows[i], table.columns);
    }
    out.trimRight();
    out.append(static_cast<char>(MarkupTableEnd));
    return table;
}
