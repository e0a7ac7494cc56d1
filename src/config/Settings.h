#pragma once

// The viewer's user settings: 34 booleans, 5 integers, 7 floats and 4 texts, each under a fixed
// key with a built-in default and, for numbers, an allowed range (SettingsKeys.h). One global
// object holds what the settings file "astrava.sxcfg" says; maps and views take plain copies and
// overwrite entries in them (a map's attributes, a view's display toggles), so the global object
// stays as the user wrote it.

#include "config/SettingsKeys.h"
#include "foundation/Text.h"

#include <cstdint>

class XmlReader;

// The fixed key tables, in key order.
struct BoolKeyInfo {
    const char* name;
    bool defaultValue;
};
struct IntKeyInfo {
    const char* name;
    int32_t defaultValue;
    int32_t minimum;
    int32_t maximum;
};
struct FloatKeyInfo {
    const char* name;
    float defaultValue;
    float minimum;
    float maximum;
};
struct TextKeyInfo {
    const char* name;
    const char* defaultValue;
};
extern const BoolKeyInfo BoolKeys[BoolSettingCount];
extern const IntKeyInfo IntKeys[IntSettingCount];
extern const FloatKeyInfo FloatKeys[FloatSettingCount];
extern const TextKeyInfo TextKeys[TextSettingCount];

// What the file reader needs of a settings class: its key lists (null-terminated arrays of
// names), the number ranges (minimum, maximum pairs, in key order) and a check of the whole
// object once it is read.
class SettingsBase {
public:
    virtual ~SettingsBase() = default;
    virtual const char* const* boolNames() const = 0;
    virtual const char* const* intNames() const = 0;
    virtual const char* const* floatNames() const = 0;
    virtual const char* const* textNames() const = 0;
    virtual const int32_t* intRanges() const = 0;
    virtual const float* floatRanges() const = 0;
    // Appends one message line per problem; the base accepts everything.
    virtual bool validate(Text& messages) const;

protected:
    SettingsBase() = default;
    SettingsBase(const SettingsBase&) = default;
    SettingsBase& operator=(const SettingsBase&) = default;
};

class Settings : public SettingsBase {
public:
    // Every value takes its default.
    Settings();
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;

    const char* const* boolNames() const override;
    const char* const* intNames() const override;
    const char* const* floatNames() const override;
    const char* const* textNames() const override;
    const int32_t* intRanges() const override;
    const float* floatRanges() const override;
    // `axisMap`: empty or 4 or 5 characters, four axis digits 0..V, a POV digit 0..3;
    // `buttonMap`: button digits 0..C. The texts stay as they are when the check fails.
    bool validate(Text& messages) const override;

    // Typed access. The index forms take a key's position in its list; an index outside the
    // list reads as false / 0 / empty and writes nothing.
    bool getBool(BoolSetting key) const { return bools[static_cast<int>(key)] != 0; }
    bool getBool(int index) const;
    void setBool(BoolSetting key, bool value) { bools[static_cast<int>(key)] = value ? 1 : 0; }
    void setBool(int index, bool value);
    // Negates the entry and returns the new value.
    bool toggleBool(BoolSetting key);
    bool toggleBool(int index);

    int32_t getInt(IntSetting key) const { return ints[static_cast<int>(key)]; }
    int32_t getInt(int index) const;
    void setInt(IntSetting key, int32_t value) { ints[static_cast<int>(key)] = value; }
    void setInt(int index, int32_t value);

    float getFloat(FloatSetting key) const { return floats[static_cast<int>(key)]; }
    float getFloat(int index) const;
    void setFloat(FloatSetting key, float value) { floats[static_cast<int>(key)] = value; }
    void setFloat(int index, float value);

    const Text& getText(TextSetting key) const { return texts[static_cast<int>(key)]; }
    const Text& getText(int index) const;
    void getText(TextSetting key, Text& out) const { out = getText(key); }
    void setText(TextSetting key, const Text& value) { texts[static_cast<int>(key)] = value; }
    void setText(int index, const Text& value);

    // The built-in default of a text key, whatever the current value.
    static void defaultText(TextSetting key, Text& out);
    static void defaultText(int index, Text& out);

    // Exact (case-sensitive) lookup of a key name; -1 when there is none.
    static int indexOfBool(const char* name);
    static int indexOfInt(const char* name);
    static int indexOfFloat(const char* name);
    static int indexOfText(const char* name);

    // Reads a settings file ("config" document) into this object, then validates. Messages go to
    // `messages`, one line per problem (start-up puts its own heading in front). Reading stops at
    // the first bad entry: entries before it keep their new values, later ones their old.
    bool loadFile(const Text& path, Text& messages);
    // The same from a reader that was opened on the document (a file or a text in memory).
    bool load(XmlReader& reader, Text& messages);

    uint8_t bools[BoolSettingCount]; // 0 or 1
    int32_t ints[IntSettingCount];
    float floats[FloatSettingCount];
    Text texts[TextSettingCount];
};

// The process-wide settings: defaults from program start, filled once from the settings file.
Settings& globalSettings();
