#pragma once

// AttributeTable: the attributes of one document class as a table of rows {name, reader, limits,
// member}, and the one step that applies an attribute through it. A row names the attribute, says
// how its text becomes a value (the reader), which values are allowed (the limits) and where the
// value goes (a data member of the class). Only attributes with logic of their own (values that
// depend on each other, several members set at once, lookups) keep code: their row names a
// member function instead of a data member.
//
// Attribute numbers: the rows are numbered from the table's first number on, in row order. A
// derived class's table is built on its base class's table: the base rows come first with their
// numbers, the class's own rows continue after them, and one lookup finds either.

#include "foundation/Colour.h"
#include "foundation/Text.h"
#include "foundation/Vec3.h"
#include "xml/DocumentObject.h"
#include "xml/KeywordIndex.h"
#include "xml/NameList.h"

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

// How an attribute's text becomes a value.
enum class ValueReader : uint8_t {
    Custom,      // the class's own code reads and stores the value
    Ignored,     // taken as it stands; the class acted on it before the attributes were applied
    Text,        // the text as it stands (limits: its length)
    TrimmedText, // blanks at both ends removed (limits: the trimmed length)
    Names,       // comma-separated names, added to a NameList (NameList::addNames)
    Bool,        // parseBool
    Int,         // parseInt
    Unsigned,    // parseUnsigned
    Float,       // parseFloat
    Double,      // parseDouble
    Angle,       // parseAngle, in radians
    Distance,    // parseDistance, in millions of km
    SunMass,     // parseMass in solar masses
    PlanetMass,  // parseMass in Earth masses
    Temperature, // parseTemperature, in kelvin
    Colour,      // parseColor, 0xAARRGGBB (limits: the packed value)
    Vector,      // parseVector: three numbers, kept as written
    SceneVector, // parseVector, stored with the vertical axis second: (x, z, y)
    SceneAngles, // parseVector in angle mode, stored as SceneVector
    PhaseSet,    // parsePhaseSet
};

// The values an attribute allows: every number (each component of a vector, the packed value of
// a colour, the length of a text) between `low` and `high`; an open end excludes the bound
// itself. The comparisons let NaN through; `nanAllowed` and `infinityAllowed` decide about NaN
// and the infinities.
struct ValueLimits {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowOpen = false;
    bool highOpen = false;
    bool nanAllowed = true;
    bool infinityAllowed = true;

    bool allows(double v) const
    {
        if (v != v) // NaN
            return nanAllowed;
        if (!infinityAllowed && (v == inf() || v == -inf()))
            return false;
        return !(v < low || (lowOpen && v == low) || v > high || (highOpen && v == high));
    }

    // Any value at all.
    static constexpr ValueLimits any() { return {}; }
    // Above `low`; no NaN.
    static constexpr ValueLimits above(double low) { return {low, inf(), true, false, false, true}; }
    // `low` or above; no NaN.
    static constexpr ValueLimits atLeast(double low) { return {low, inf(), false, false, false, true}; }
    // From `low` to `high`, both included; no NaN.
    static constexpr ValueLimits between(double low, double high) { return {low, high, false, false, false, true}; }
    // Above `low`, up to `high` included; no NaN.
    static constexpr ValueLimits aboveUpTo(double low, double high) { return {low, high, true, false, false, true}; }
    // From `low` included to below `high`; no NaN.
    static constexpr ValueLimits atLeastBelow(double low, double high) { return {low, high, false, true, false, true}; }
    // A text that is not empty.
    static constexpr ValueLimits notEmpty() { return atLeast(1); }
    // A colour without an alpha byte.
    static constexpr ValueLimits noAlpha() { return between(0, 0x00FFFFFF); }
    // Any finite number.
    static constexpr ValueLimits anyFinite() { return any().finite(); }

    // The same limits, refusing NaN and the infinities as well: for every value that becomes a
    // coordinate, a size, an angle or a mass, where one non-finite number spoils the geometry.
    constexpr ValueLimits finite() const
    {
        ValueLimits l = *this;
        l.nanAllowed = false;
        l.infinityAllowed = false;
        return l;
    }

private:
    static constexpr double inf() { return std::numeric_limits<double>::infinity(); }
};

// A value as the reader made it; which field holds it depends on the reader.
struct AttributeValue {
    double number; // numbers
    uint32_t bits; // colours and phase sets
    bool flag;     // booleans
    Vec3 vector;   // vectors
};

// Reads `text` with `reader` and checks the result against `limits`. False when the text is
// malformed or the value not allowed; `out` is then undefined. Not for the readers of texts and
// names, Custom and Ignored.
bool readAttributeValue(ValueReader reader, const ValueLimits& limits, const Text& text, AttributeValue& out);

template <class Object>
struct AttributeRow {
    // Code of the class's own: reads and stores the value (given the attribute's number); false
    // refuses it.
    using Custom = bool (Object::*)(const Text& value, int k);
    // Stores a value that a reader has made and the limits have passed.
    using Store = void (Object::*)(const AttributeValue& value, int k);
    using Member = std::variant<std::monostate, Text Object::*, NameList Object::*, bool Object::*,
                                int32_t Object::*, uint32_t Object::*, float Object::*, double Object::*,
                                Vec3 Object::*, RGBA Object::*, Store, Custom>;

    const char* name;
    ValueReader reader = ValueReader::Ignored;
    ValueLimits limits = {};
    Member member = {};
};

template <class Object>
class AttributeTable {
public:
    using Row = AttributeRow<Object>;

    // A table of its own: `first` is the number of the first row.
    AttributeTable(int first, std::initializer_list<Row> rows) : first_(first), rows_(rows) { build(); }
    AttributeTable(int first, const Row* rows, size_t count) : first_(first), rows_(rows, rows + count) { build(); }
    // The table of a class derived from Base: the base table's rows, then `rows`.
    template <class Base>
    AttributeTable(const AttributeTable<Base>& base, std::initializer_list<Row> rows)
        : AttributeTable(base, rows.begin(), rows.size())
    {
    }
    template <class Base>
    AttributeTable(const AttributeTable<Base>& base, const Row* rows, size_t count) : first_(base.first())
    {
        static_assert(std::is_base_of_v<Base, Object>);
        for (const AttributeRow<Base>& row : base.rows())
            rows_.push_back({row.name, row.reader, row.limits, convert<Base>(row.member)});
        rows_.insert(rows_.end(), rows, rows + count);
        build();
    }

    // unknown() when the table has no attribute of that name; else taken(k) or refused(k).
    ApplyResult apply(Object& object, const Text& name, const Text& value) const
    {
        const int i = index_->find(name.c_str(), static_cast<size_t>(name.length()));
        if (i < 0)
            return ApplyResult::unknown();
        const int k = first_ + i;
        const Row& row = rows_[static_cast<size_t>(i)];
        switch (row.reader) {
        case ValueReader::Custom:
            return ApplyResult::of((object.*std::get<typename Row::Custom>(row.member))(value, k), k);
        case ValueReader::Ignored: return ApplyResult::taken(k);
        case ValueReader::Names:
            (object.*std::get<NameList Object::*>(row.member)).addNames(value);
            return ApplyResult::taken(k);
        case ValueReader::Text:
            // Taken as it stands, shared with the element.
            if (!row.limits.allows(value.length()))
                return ApplyResult::refused(k);
            object.*std::get<Text Object::*>(row.member) = value;
            return ApplyResult::taken(k);
        case ValueReader::TrimmedText: {
            Text trimmed = value;
            trimmed.trim();
            if (!row.limits.allows(trimmed.length()))
                return ApplyResult::refused(k);
            object.*std::get<Text Object::*>(row.member) = trimmed;
            return ApplyResult::taken(k);
        }
        default: break;
        }
        AttributeValue v;
        if (!readAttributeValue(row.reader, row.limits, value, v))
            return ApplyResult::refused(k);
        store(object, row, v, k);
        return ApplyResult::taken(k);
    }

    // The name of attribute k, or "" when k is not in the table.
    const char* nameOf(int k) const
    {
        const int i = k - first_;
        return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(i)].name : "";
    }

    int first() const { return first_; }
    const std::vector<Row>& rows() const { return rows_; }

private:
    void build()
    {
        for (const Row& row : rows_) {
            names_.push_back(row.name);
            assert(fits(row));
        }
        index_ = std::make_unique<KeywordIndex>(names_.data(), static_cast<int>(names_.size()));
    }

    // A base class's member as a member of this class.
    template <class Base>
    static typename Row::Member convert(const typename AttributeRow<Base>::Member& member)
    {
        return std::visit(
            [](const auto& m) -> typename Row::Member {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, std::monostate>)
                    return {};
                else
                    return convertPointer(m);
            },
            member);
    }
    template <class T, class Base>
    static typename Row::Member convertPointer(T Base::*m)
    {
        return static_cast<T Object::*>(m);
    }

    static void store(Object& object, const Row& row, const AttributeValue& v, int k)
    {
        std::visit(
            [&](const auto& member) {
                using M = std::decay_t<decltype(member)>;
                if constexpr (std::is_same_v<M, bool Object::*>)
                    object.*member = v.flag;
                else if constexpr (std::is_same_v<M, int32_t Object::*>)
                    object.*member = static_cast<int32_t>(v.number);
                else if constexpr (std::is_same_v<M, uint32_t Object::*>)
                    object.*member = usesBits(row.reader) ? v.bits : static_cast<uint32_t>(v.number);
                else if constexpr (std::is_same_v<M, float Object::*>)
                    object.*member = static_cast<float>(v.number);
                else if constexpr (std::is_same_v<M, double Object::*>)
                    object.*member = v.number;
                else if constexpr (std::is_same_v<M, Vec3 Object::*>)
                    object.*member = row.reader == ValueReader::Colour ? colourToVec(v.bits) : v.vector;
                else if constexpr (std::is_same_v<M, RGBA Object::*>)
                    object.*member = colourToRGBA(v.bits);
                else if constexpr (std::is_same_v<M, typename Row::Store>)
                    (object.*member)(v, k);
            },
            row.member);
    }

    static constexpr bool usesBits(ValueReader reader)
    {
        return reader == ValueReader::Colour || reader == ValueReader::PhaseSet;
    }

    // Whether the reader makes what the member holds (checked once, when the table is built).
    static bool fits(const Row& row)
    {
        const auto& m = row.member;
        switch (row.reader) {
        case ValueReader::Custom: return std::holds_alternative<typename Row::Custom>(m);
        case ValueReader::Ignored: return std::holds_alternative<std::monostate>(m);
        case ValueReader::Text:
        case ValueReader::TrimmedText: return std::holds_alternative<Text Object::*>(m);
        case ValueReader::Names: return std::holds_alternative<NameList Object::*>(m);
        default: break;
        }
        if (std::holds_alternative<typename Row::Store>(m))
            return true;
        switch (row.reader) {
        case ValueReader::Bool: return std::holds_alternative<bool Object::*>(m);
        case ValueReader::Int: return std::holds_alternative<int32_t Object::*>(m);
        case ValueReader::Unsigned:
        case ValueReader::PhaseSet: return std::holds_alternative<uint32_t Object::*>(m);
        case ValueReader::Float: return std::holds_alternative<float Object::*>(m);
        case ValueReader::Colour:
            return std::holds_alternative<uint32_t Object::*>(m) || std::holds_alternative<Vec3 Object::*>(m)
                   || std::holds_alternative<RGBA Object::*>(m);
        case ValueReader::Vector:
        case ValueReader::SceneVector:
        case ValueReader::SceneAngles: return std::holds_alternative<Vec3 Object::*>(m);
        default: return std::holds_alternative<double Object::*>(m);
        }
    }

    int first_;
    std::vector<Row> rows_;
    std::vector<const char*> names_;
    std::unique_ptr<KeywordIndex> index_;
};
