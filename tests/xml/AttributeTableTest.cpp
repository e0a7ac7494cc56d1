/*
 * Checks tables that map an attribute's name to a reader, the limits on its value and the place
 * where the value goes. apply() looks up the row by name, reads the text, tests it against the
 * limits and then stores it in a member or hands it to a member function. The result is taken or
 * refused with the row's number, or unknown when no row matches. Numbers run from 1 through the
 * base rows and on into the derived ones, so Base holds 1 to 3 and Derived 4 to 8. The limits are
 * also tested on their own, without a table.
 */
#include "xml/AttributeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A base class with a table of its own and a derived class whose table is built on it.
struct Base : DocumentObject {
    // These overrides are stubs that only complete the class; the tests go to table() directly.
    ApplyResult applyAttribute(const Text&, const Text&) override { return ApplyResult::unknown(); }
    ApplyResult applyChild(XmlElement&, Text&) override { return ApplyResult::unknown(); }
    const char* displayName() const override { return ""; }
    const char* attributeName(int) const override { return ""; }

    static const AttributeTable<Base>& table()
    {
        // The leading 1 is the number of the first row. The table is built once, on the first
        // call.
        static const AttributeTable<Base> t(1, {
            {"name", ValueReader::Text, {}, &Base::name},
            {"size", ValueReader::Float, ValueLimits::above(0), &Base::size},
            {"lookup", ValueReader::Ignored},
        });
        return t;
    }

    Text name;
    float size = 0.0f;
};

struct Derived : Base {
    // Returning false makes the table report a refusal, but `kind` has already been set to 0 by
    // then. A handler that writes before it decides doesn't leave its member untouched, unlike
    // rows that point straight at a member.
    bool applyKind(const Text& value, int) { kind = value.equals("x") ? 1 : 0; return kind == 1; }
    // `k` is the number of the row that matched, so "on" stores 5 here and a false flag would
    // store -5.
    void storeFlag(const AttributeValue& value, int k) { flagNumber = value.flag ? k : -k; }

    static const AttributeTable<Derived>& table()
    {
        // Calling Base::table() here makes sure that the base table is built first, whichever of
        // the two is asked for first.
        static const AttributeTable<Derived> t(Base::table(), {
            {"kind", ValueReader::Custom, {}, &Derived::applyKind},
            {"flag", ValueReader::Bool, {}, &Derived::storeFlag},
            {"angles", ValueReader::SceneAngles, ValueLimits::anyFinite(), &Derived::angles},
            {"colour", ValueReader::Colour, ValueLimits::noAlpha(), &Derived::colour},
            {"label", ValueReader::TrimmedText, ValueLimits::notEmpty(), &Derived::label},
        });
        return t;
    }

    int kind = -1;
    int flagNumber = 0;
    Vec3 angles;
    Vec3 colour;
    Text label;
};

ApplyResult apply(Derived& d, const char* name, const char* value)
{
    return Derived::table().apply(d, Text(name), Text(value));
}

// The derived table continues the base's numbering; base rows reach the base's members.
TEST(AttributeTable, DerivedTablesContinueTheBaseNumbers)
{
    Derived d;
    EXPECT_EQ(apply(d, "name", "Wega"), ApplyResult::taken(1));
    EXPECT_STREQ(d.name.c_str(), "Wega");
    EXPECT_EQ(apply(d, "size", "2.5"), ApplyResult::taken(2));
    EXPECT_EQ(d.size, 2.5f);
    // An ignored row is still known: it reports its number but has no member to store to.
    EXPECT_EQ(apply(d, "lookup", "egal"), ApplyResult::taken(3));
    EXPECT_EQ(apply(d, "kind", "x"), ApplyResult::taken(4));
    EXPECT_EQ(apply(d, "kind", "y"), ApplyResult::refused(4));
    EXPECT_EQ(apply(d, "flag", "on"), ApplyResult::taken(5));
    EXPECT_EQ(d.flagNumber, 5);
    // Names are compared with their case, and an empty name matches no row.
    EXPECT_EQ(apply(d, "Name", "x"), ApplyResult::unknown());
    EXPECT_EQ(apply(d, "", "x"), ApplyResult::unknown());

    // Numbers 0 and 9 lie just outside the rows 1 to 8 and give an empty name, not a failure.
    const char* names[] = {"", "name", "size", "lookup", "kind", "flag", "angles", "colour", "label", ""};
    for (int k = 0; k <= 9; ++k)
        EXPECT_STREQ(Derived::table().nameOf(k), names[k]) << k;
    EXPECT_STREQ(Base::table().nameOf(4), "");
}

// A refused value leaves the member as it was; the readers store what they read.
TEST(AttributeTable, ReadersAndRefusedValues)
{
    Derived d;
    // A start value other than the default, so a refused value that was stored anyway would show.
    d.size = 7.0f;
    EXPECT_EQ(apply(d, "size", "0"), ApplyResult::refused(2));
    EXPECT_EQ(apply(d, "size", "nan"), ApplyResult::refused(2));
    EXPECT_EQ(apply(d, "size", "zwei"), ApplyResult::refused(2));
    EXPECT_EQ(d.size, 7.0f);

    // The degree sign turns 90 into half of pi; numbers without it are taken as they are. The
    // second number of the text goes to z and the third to y, so the 1 ends up in y.
    EXPECT_EQ(apply(d, "angles", "90\xB0, 0, 1"), ApplyResult::taken(6));
    EXPECT_FLOAT_EQ(d.angles.x, 1.5707964f);
    EXPECT_EQ(d.angles.y, 1.0f); // stored with the vertical axis second
    EXPECT_EQ(d.angles.z, 0.0f);
    EXPECT_EQ(apply(d, "angles", "inf,0,0"), ApplyResult::refused(6));
    // One bad component refuses all three; the two zeros in front of it are not stored, as the x
    // checked next shows.
    EXPECT_EQ(apply(d, "angles", "0,0,nan"), ApplyResult::refused(6));
    EXPECT_FLOAT_EQ(d.angles.x, 1.5707964f);

    EXPECT_EQ(apply(d, "colour", "#ff0000"), ApplyResult::taken(7));
    EXPECT_EQ(d.colour, (Vec3{1.0f, 0.0f, 0.0f}));
    // Eight digits carry an alpha value, which noAlpha() refuses.
    EXPECT_EQ(apply(d, "colour", "#80ff0000"), ApplyResult::refused(7));

    EXPECT_EQ(apply(d, "label", "  Sol "), ApplyResult::taken(8));
    EXPECT_STREQ(d.label.c_str(), "Sol");
    // Trimming comes before the limit is tested: three spaces become an empty text, which
    // notEmpty() refuses.
    EXPECT_EQ(apply(d, "label", "   "), ApplyResult::refused(8));
    EXPECT_STREQ(d.label.c_str(), "Sol");
}

TEST(AttributeTable, Limits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // The bounds are exclusive for "above" and "below" and inclusive for "at least" and "up to".
    // Infinity passes above(0) until finite() is added, and NaN passes only any(). Negative zero
    // compares equal to zero and so meets atLeast(0). The float 0.1f is about 0.1000000015,
    // slightly more than the double 0.1, which therefore falls below that bound.
    struct Case {
        ValueLimits limits;
        double value;
        bool allowed;
    } cases[] = {
        {ValueLimits::above(0), 0.0, false},
        {ValueLimits::above(0), 1e-300, true},
        {ValueLimits::above(0), inf, true},
        {ValueLimits::above(0).finite(), inf, false},
        {ValueLimits::above(0), nan, false},
        {ValueLimits::atLeast(0), 0.0, true},
        {ValueLimits::atLeast(0), -0.0, true},
        {ValueLimits::atLeast(0), -1e-300, false},
        {ValueLimits::between(0.1f, 100.0f), 0.1f, true},
        {ValueLimits::between(0.1f, 100.0f), 0.1, false}, // the float bound, not the decimal one
        {ValueLimits::between(0, 3), 3.0, true},
        {ValueLimits::between(0, 3), 3.5, false},
        {ValueLimits::aboveUpTo(0, 1), 1.0, true},
        {ValueLimits::aboveUpTo(0, 1), 0.0, false},
        {ValueLimits::atLeastBelow(0, 1), 1.0, false},
        {ValueLimits::atLeastBelow(0, 1), 0.0, true},
        {ValueLimits::any(), nan, true},
        {ValueLimits::any(), -inf, true},
        {ValueLimits::anyFinite(), nan, false},
        {ValueLimits::anyFinite(), -inf, false},
        {ValueLimits::anyFinite(), -1e300, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.limits.allows(c.value), c.allowed) << c.value;
}

} // namespace
