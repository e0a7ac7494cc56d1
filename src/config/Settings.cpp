/*
 * Expands the key lists into tables and name lists of one common order, so that an index found by
 * name also addresses the default, the range and the current value. Loading takes a document from
 * the XML reader to readEntries, which resolves each entry's type and key, parses and range-checks
 * the value and stores it through an index setter. After that, validate checks the two joystick
 * texts of the whole object. The index setters guard the index but not the value, so a number's
 * range is checked in readEntries, before the setter is called.
 */
#include "config/Settings.h"

#include "foundation/NumberFormat.h"
#include "xml/KeywordIndex.h"
#include "xml/ValueParsers.h"
#include "xml/XmlReader.h"

#include <cstring>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Key tables

#define ASTRAVA_BOOL_ROW(key, value) {#key, (value) != 0},
// Serves integers and floats alike and must follow the field order of IntKeyInfo and FloatKeyInfo:
// `X(stdPriority, 3, 0, 15)` becomes `{"stdPriority", 3, 0, 15}`.
#define ASTRAVA_NUMBER_ROW(key, value, minimum, maximum) {#key, value, minimum, maximum},
#define ASTRAVA_TEXT_ROW(key, value) {#key, value},
const BoolKeyInfo BoolKeys[BoolSettingCount] = {ASTRAVA_BOOL_SETTINGS(ASTRAVA_BOOL_ROW)};
const IntKeyInfo IntKeys[IntSettingCount] = {ASTRAVA_INT_SETTINGS(ASTRAVA_NUMBER_ROW)};
const FloatKeyInfo FloatKeys[FloatSettingCount] = {ASTRAVA_FLOAT_SETTINGS(ASTRAVA_NUMBER_ROW)};
const TextKeyInfo TextKeys[TextSettingCount] = {ASTRAVA_TEXT_SETTINGS(ASTRAVA_TEXT_ROW)};
#undef ASTRAVA_BOOL_ROW
#undef ASTRAVA_NUMBER_ROW
#undef ASTRAVA_TEXT_ROW

namespace {

// The variadic tail swallows the default and any range, so the same macro fits lists of two and of
// four arguments. Each name brings its own comma, and the closing nullptr is where indexInList
// stops.
#define ASTRAVA_NAME(key, ...) #key,
const char* const boolNameList[] = {ASTRAVA_BOOL_SETTINGS(ASTRAVA_NAME) nullptr};
const char* const intNameList[] = {ASTRAVA_INT_SETTINGS(ASTRAVA_NAME) nullptr};
const char* const floatNameList[] = {ASTRAVA_FLOAT_SETTINGS(ASTRAVA_NAME) nullptr};
const char* const textNameList[] = {ASTRAVA_TEXT_SETTINGS(ASTRAVA_NAME) nullptr};
#undef ASTRAVA_NAME

// Flattens the bounds into pairs: key i has its minimum at 2 * i and its maximum at 2 * i + 1. For
// `subdivisions`, index 1, these are elements 2 and 3, holding 0 and 5.
#define ASTRAVA_RANGE(key, value, minimum, maximum) minimum, maximum,
const int32_t intRangeList[] = {ASTRAVA_INT_SETTINGS(ASTRAVA_RANGE)};
const float floatRangeList[] = {ASTRAVA_FLOAT_SETTINGS(ASTRAVA_RANGE)};
#undef ASTRAVA_RANGE

// Index of `name` in a null-terminated name list (exact comparison), or -1.
int indexInList(const char* const* list, const char* name)
{
    // strcmp must not be given a null pointer, so a null name counts as not found.
    if (name == nullptr)
        return -1;
    for (int i = 0; list[i] != nullptr; ++i) {
        if (std::strcmp(list[i], name) == 0)
            return i;
    }
    return -1;
}

bool validIndex(int index, int count) { return index >= 0 && index < count; }

// The position in this array is used directly as an EntryTag, so both must keep the same order.
// Two types have a second spelling: "boolean" and "integer".
const char* const entryTags[] = {"bool", "boolean", "int", "integer", "float", "string"};
enum EntryTag { TagBool, TagBoolean, TagInt, TagInteger, TagFloat, TagString };

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and tables

bool SettingsBase::validate(Text&) const { return true; }

// Starting from the tables means that a key the settings file does not mention keeps its default
// after loading.
Settings::Settings()
{
    for (int i = 0; i < BoolSettingCount; ++i)
        bools[i] = BoolKeys[i].defaultValue ? 1 : 0;
    for (int i = 0; i < IntSettingCount; ++i)
        ints[i] = IntKeys[i].defaultValue;
    for (int i = 0; i < FloatSettingCount; ++i)
        floats[i] = FloatKeys[i].defaultValue;
    for (int i = 0; i < TextSettingCount; ++i)
        texts[i] = TextKeys[i].defaultValue;
}

const char* const* Settings::boolNames() const { return boolNameList; }
const char* const* Settings::intNames() const { return intNameList; }
const char* const* Settings::floatNames() const { return floatNameList; }
const char* const* Settings::textNames() const { return textNameList; }
// Unlike the name lists, the range arrays have no end mark; an index must come from the matching
// name list or stay below the key count.
const int32_t* Settings::intRanges() const { return intRangeList; }
const float* Settings::floatRanges() const { return floatRangeList; }

// ---------------------------------------------------------------------------------------------
// Access by index

bool Settings::getBool(int index) const { return validIndex(index, BoolSettingCount) && bools[index] != 0; }

void Settings::setBool(int index, bool value)
{
    if (validIndex(index, BoolSettingCount))
        bools[index] = value ? 1 : 0;
}

bool Settings::toggleBool(BoolSetting key) { return toggleBool(static_cast<int>(key)); }

bool Settings::toggleBool(int index)
{
    // A bad index changes nothing and returns false, which looks the same to the caller as an
    // entry that was just switched off.
    if (!validIndex(index, BoolSettingCount))
        return false;
    bools[index] = bools[index] != 0 ? 0 : 1;
    return bools[index] != 0;
}

int32_t Settings::getInt(int index) const { return validIndex(index, IntSettingCount) ? ints[index] : 0; }

// Takes the value as it is, without looking at the key's range; readEntries compares with the
// range before it calls this.
void Settings::setInt(int index, int32_t value)
{
    if (validIndex(index, IntSettingCount))
        ints[index] = value;
}

float Settings::getFloat(int index) const { return validIndex(index, FloatSettingCount) ? floats[index] : 0.0f; }

void Settings::setFloat(int index, float value)
{
    if (validIndex(index, FloatSettingCount))
        floats[index] = value;
}

const Text& Settings::getText(int index) const
{
    // The result is a reference, so a bad index needs an object that outlives the call, not a
    // temporary.
    return validIndex(index, TextSettingCount) ? texts[index] : EmptyText;
}

void Settings::setText(int index, const Text& value)
{
    if (validIndex(index, TextSettingCount))
        texts[index] = value;
}

void Settings::defaultText(TextSetting key, Text& out) { defaultText(static_cast<int>(key), out); }

void Settings::defaultText(int index, Text& out)
{
    if (validIndex(index, TextSettingCount))
        out = TextKeys[index].defaultValue;
    else
        out.clear();
}

// Each type is searched in its own list, so a key is known only under its own type: `volume` is a
// float, and an `int` entry with that name is refused.
int Settings::indexOfBool(const char* name) { return indexInList(boolNameList, name); }
int Settings::indexOfInt(const char* name) { return indexInList(intNameList, name); }
int Settings::indexOfFloat(const char* name) { return indexInList(floatNameList, name); }
int Settings::indexOfText(const char* name) { return indexInList(textNameList, name); }

// ---------------------------------------------------------------------------------------------
// Validation

bool Settings::validate(Text& messages) const
{
    // Works on the stored texts and returns at the first problem, so at most one message is added
    // per call.
    const Text& axisMap = getText(TextSetting::axisMap);
    int length = axisMap.length();
    if (length != 0 && length != 4 && length != 5) {
        messages.append("ung\xFCltiger Wert f\xFCr axisMap\n");
        return false;
    }
    if (length != 0) {
        for (int i = 0; i < 4; ++i) {
            // An axis digit may go up to V, which is 10 + 21 = 31; a negative value is refused as
            // well.
            int value = digitValue(axisMap.at(i));
            if (value < 0 || value > 31) {
                messages.append("ung\xFCltige Achsenangabe in axisMap\n");
                return false;
            }
        }
        // The POV digit is optional, and position 4 exists just in a map of five characters.
        if (length == 5) {
            int value = digitValue(axisMap.at(4));
            if (value < 0 || value > 3) {
                messages.append("ung\xFCltige POV-Angabe in axisMap\n");
                return false;
            }
        }
    }

    const Text& buttonMap = getText(TextSetting::buttonMap);
    // There is no limit on the length here, and an empty map passes because the loop does not run.
    // The highest digit, C, is 12.
    for (int i = 0; i < buttonMap.length(); ++i) {
        int value = digitValue(buttonMap.at(i));
        if (value < 0 || value > 12) {
            messages.append("ung\xFCltige Button-Nummer in buttonMap");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading the settings file

namespace {

// Parses the entries of the root element into `settings`; stops at the first bad one.
bool readEntries(Settings& settings, const XmlElement& root, Text& messages)
{
    // Entries are applied in document order, so when a key appears twice the later value wins.
    for (const std::unique_ptr<XmlNode>& node : root.children) {
        if (!node->isElement()) {
            // The trimming is done on a copy. Line breaks and indentation between entries are thus
            // accepted, while other loose text ends the reading.
            Text data = static_cast<const XmlText&>(*node).text;
            data.trim();
            if (!data.isEmpty()) {
                messages.append("ung\xFCltige Daten in <config>\n");
                return false;
            }
            continue;
        }

        const XmlElement& entry = static_cast<const XmlElement&>(*node);
        // Being static, the index is built at the first entry ever read and reused by later loads.
        static const KeywordIndex entryTagIndex(entryTags);
        int tag = lookupKeyword(entry.name.c_str(), entryTagIndex);
        if (tag < 0) {
            messages.append("ung\xFCltiges Tag <");
            messages.append(entry.name);
            messages.append(">\n");
            return false;
        }

        const Text& key = entry.attribute("name");
        if (key.isEmpty()) {
            messages.append("Attribut name fehlt\n");
            return false;
        }

        // The emptiness test must come first, because front() may not be called on an empty
        // vector. The first child has to be text, which the cast below relies on; an entry without
        // content is refused for strings too.
        if (entry.children.empty() || entry.children.front()->isElement()) {
            messages.append("Syntax-Fehler bei den Daten in <");
            messages.append(key);
            messages.append(">\n");
            return false;
        }
        Text value = static_cast<const XmlText&>(*entry.children.front()).text;
        value.trim();

        switch (tag) {
        case TagBool:
        case TagBoolean: {
            int index = Settings::indexOfBool(key.c_str());
            if (index < 0) {
                messages.append("ung\xFCltiger bool-Name ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            // The value is parsed into a local first, so a syntax error leaves the setting as it
            // was.
            bool b = false;
            if (parseBool(value.c_str(), b) != ParseOk) {
                messages.append("Syntax-Fehler beim bool-Wert ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            settings.setBool(index, b);
            break;
        }
        case TagInt:
        case TagInteger: {
            int index = Settings::indexOfInt(key.c_str());
            if (index < 0) {
                messages.append("ung\xFCltiger integer-Name ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            int32_t n = 0;
            if (parseInt(value.c_str(), n) != ParseOk) {
                messages.append("Syntax-Fehler beim integer-Wert ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            // Steps to the key's pair of bounds: `gfxScreenWidth` has index 2, so the range starts
            // at element 4 and is 0 to 4096. Both ends are allowed: 4096 passes and 4097 is
            // refused.
            const int32_t* range = settings.intRanges() + 2 * index;
            if (n < range[0] || n > range[1]) {
                messages.append("integer-Wert bei ");
                messages.append(key);
                // The literal is split because the `e` of the next part is a hexadecimal digit and
                // would otherwise be read as part of the `\xDF` escape.
                messages.append(" au\xDF" "erhalb des erlaubten Bereichs ");
                appendInt(messages, range[0]);
                messages.append("..");
                appendInt(messages, range[1]);
                messages.append('\n');
                return false;
            }
            settings.setInt(index, n);
            break;
        }
        case TagFloat: {
            int index = Settings::indexOfFloat(key.c_str());
            if (index < 0) {
                messages.append("ung\xFCltiger float-Name ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            float f = 0.0f;
            if (parseFloat(value.c_str(), f) != ParseOk) {
                messages.append("Syntax-Fehler beim float-Wert ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            // The same pair layout as for integers: `imageSizeFactor`, index 4, finds 0.5 and 2.0
            // at elements 8 and 9.
            const float* range = settings.floatRanges() + 2 * index;
            // Written so that a value that compares with nothing (NaN) is refused too.
            if (!(f >= range[0]) || f > range[1]) {
                messages.append("bei ");
                messages.append(key);
                messages.append(": Wert ");
                appendReal(messages, f, 1, false);
                messages.append(" au\xDF" "erhalb des erlaubten Bereichs ");
                appendReal(messages, range[0], 1, false);
                messages.append("..");
                appendReal(messages, range[1], 1, false);
                messages.append('\n');
                return false;
            }
            settings.setFloat(index, f);
            break;
        }
        // Just TagString can arrive here, since a negative tag was refused above and the other
        // five have their cases. A text is stored without a check of its content; validate looks
        // at `axisMap` and `buttonMap` once reading has ended.
        default: {
            int index = Settings::indexOfText(key.c_str());
            if (index < 0) {
                messages.append("ung\xFCltiger string-Name ");
                messages.append(key);
                messages.append('\n');
                return false;
            }
            settings.setText(index, value);
            break;
        }
        }
    }
    return true;
}

} // namespace

bool Settings::loadFile(const Text& path, Text& messages)
{
    // The reader holds a large block buffer: keep it off the stack.
    auto reader = std::make_unique<XmlFileReader>(path);
    // Whether the file could be opened is not tested here, because load asks the reader for that
    // first.
    return load(*reader, messages);
}

bool Settings::load(XmlReader& reader, Text& messages)
{
    // This return comes before any entry is read or validated, so the object keeps its values and
    // the reader's messages are the sole explanation.
    if (reader.failed()) {
        messages.append(reader.messages());
        return false;
    }

    bool parsed = false;
    std::unique_ptr<XmlNode> root = reader.readNode();
    if (root == nullptr || !root->isElement()) {
        messages.append("keine g\xFCltige XML-Datei\n");
        messages.append(reader.messages());
    } else if (!static_cast<const XmlElement&>(*root).name.equals("config")) {
        messages.append("Root-Tag ist nicht <config>\n");
    } else {
        // What the reader has to say is passed on even when the root element is good, but it does
        // not make the load fail: the result depends on readEntries and validate.
        messages.append(reader.messages());
        parsed = readEntries(*this, static_cast<const XmlElement&>(*root), messages);
    }

    // Runs even after a failed read, so one load can report a bad entry and a bad joystick map
    // together. It has its own statement because `parsed && validate(messages)` would skip the
    // check whenever `parsed` is false.
    bool validated = validate(messages);
    return parsed && validated;
}

// ---------------------------------------------------------------------------------------------

Settings& globalSettings()
{
    // Constructed with the defaults at the first call, so the object is ready for its first user,
    // whichever source file that is in.
    static Settings settings;
    return settings;
}
