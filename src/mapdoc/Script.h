#pragma once

// Script: a named sequence of steps that drives the viewer like a guided tour (ScriptStep.h).
// The map reads each `script` element into one and keeps it while it is valid; the viewer's
// script player runs it.
//
// Attributes 1 `name` (required unless `lookup` is given) and 2 `comment` (NamedObject); `lookup`
// shares the number 2 (attributeName (2) is "lookup"), its value is taken when the script is
// built. Child elements: the step elements move, wait, text, mark, flag and phase (numbers 1 to 6)
// and `comment`.
//
// A step element that fails reports with the prefix of its own tag and line and the script's
// name; its result is minus its number (for `wait` that is -2, so a line "Syntax-Fehler im
// Kind-Tag wait" follows).

#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "mapdoc/NamedObject.h"
#include "mapdoc/ScriptStep.h"
#include "xml/XmlNode.h"

#include <memory>
#include <vector>

class Library;
class MapDocument;

class Script : public NamedObject {
public:
    enum : int {
        AttrLookup = 2,
        ScriptAttributeCount = 2,
    };
    // The step tags; a step's element number is its position here plus 1.
    static const char* const stepTags[6];

    // Reads the element; with `lookup`, the library entry's attributes and steps instead of the
    // element's own steps, then the element's attributes. `valid` tells the map whether to keep
    // the script. Positions are resolved against `map` as it stands while it is read.
    Script(XmlElement& element, Text& messages, const MapDocument& map, const Library* library);
    ~Script() override;

    // `lookup` (2; taken at construction), `name` and `comment` (NamedObject).
    ApplyResult applyAttribute(const Text& name, const Text& value) override;
    // A step element: its number when taken, minus its number when it failed. Other tags go to
    // NamedObject.
    ApplyResult applyChild(XmlElement& child, Text& messages) override;
    // "name" and "lookup".
    const char* attributeName(int k) const override;

    // Every step from map units to scene units.
    void transform(const Vec3& origin, float factor);

    std::vector<std::unique_ptr<ScriptStep>> steps;

private:
    static const AttributeTable<Script>& attributes();
    ApplyResult readMove(XmlElement& child, Text& messages, uint32_t period);
    ApplyResult readText(XmlElement& child, Text& messages, uint32_t period);
    ApplyResult readMark(XmlElement& child, Text& messages);
    ApplyResult readFlag(XmlElement& child, Text& messages);
    ApplyResult readPhase(XmlElement& child, Text& messages);

    const MapDocument& map_;
};
