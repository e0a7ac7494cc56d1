/*
 * Checks how the display adapter gathers its description, mode and capabilities from a probe, here
 * a fake whose answers can be made to fail one at a time. The query runs on the first call of
 * adapter() or initAdapter(), and its results stay in public fields. A successful creation is
 * kept, while a failed one is repeated on the next call. Failures differ in weight: identity and
 * capabilities have substitutes, but a missing mode or missing hardware rasterising makes the
 * adapter unusable.
 */
#include "graphics/DisplayAdapter.h"
#include "support/FakeProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The adapter owns the probe and the raw pointer lets a test change its answers. This works after
// setProbe because nothing is asked before the first call.
struct AdapterFixture {
    DisplayAdapter adapter;
    FakeProbe* probe;

    AdapterFixture()
    {
        auto p = std::make_unique<FakeProbe>();
        // Taken before the move, which leaves the unique_ptr empty.
        probe = p.get();
        adapter.setProbe(std::move(p));
    }
};

TEST(DisplayAdapter, FormatNames)
{
    // Numbers without a name of their own, zero and negative ones included, come out as "format"
    // and the number.
    struct Case {
        int32_t format;
        const char* name;
    } const cases[] = {
        {20, "24 Bit (R8G8B8)"},         {22, "24 (32) Bit (X8R8G8B8)"}, {23, "16 Bit (R5G6B5)"},
        {24, "15 (16) Bit (X1R5G6B6)"},  {27, "8 Bit (R3G3B2)"},         {30, "12 (16) Bit (X4R4G4B4)"},
        {21, "format 21"},               {0, "format 0"},                {-3, "format -3"},
    };
    for (const auto& c : cases) {
        // The function appends, so each case needs a fresh text.
        Text t;
        appendFormatName(t, c.format);
        EXPECT_STREQ(t.c_str(), c.name) << c.format;
    }
}

TEST(DisplayAdapter, FilledFromTheProbe)
{
    AdapterFixture f;
    EXPECT_EQ(f.adapter.adapter(), f.probe);
    EXPECT_TRUE(f.adapter.usable);
    EXPECT_STREQ(f.adapter.description.c_str(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_STREQ(f.adapter.driver.c_str(), "Mesa, Version 22.3.6.0");
    EXPECT_EQ(f.adapter.modeWidth, 1920u);
    EXPECT_EQ(f.adapter.modeHeight, 1080u);
    EXPECT_EQ(f.adapter.modeFormat, 22);
    // \xD7 is the multiplication sign in Latin-1. The space after it also ends the hex escape,
    // which would otherwise take in following hex digits.
    EXPECT_STREQ(f.adapter.modeText.c_str(), "1920 \xD7 1080, 24 (32) Bit (X8R8G8B8)");
    EXPECT_EQ(f.adapter.maxTextureSize, 8192); // the smaller of width and height
    EXPECT_TRUE(f.adapter.hardwareRaster);
    // Later calls use what was found.
    EXPECT_EQ(f.adapter.adapter(), f.probe);
    EXPECT_TRUE(f.adapter.initAdapter());
    EXPECT_EQ(f.probe->createCalls, 1);
}

TEST(DisplayAdapter, IdentityFailureKeepsTheRest)
{
    AdapterFixture f;
    f.probe->identifyOk = false;
    // Identification is only for display: the fixed German text stands in for the card's name and
    // the adapter stays usable.
    EXPECT_TRUE(f.adapter.initAdapter());
    EXPECT_STREQ(f.adapter.description.c_str(), "<Karte nicht identifiziert, GetAdapterIdentifier schlug fehl>");
    EXPECT_TRUE(f.adapter.driver.isEmpty());
    EXPECT_FALSE(f.adapter.modeText.isEmpty());
}

TEST(DisplayAdapter, ModeFailureMakesItUnusable)
{
    AdapterFixture f;
    f.probe->modeOk = false;
    EXPECT_FALSE(f.adapter.initAdapter());
    EXPECT_EQ(f.adapter.modeWidth, 0u);
    EXPECT_EQ(f.adapter.modeHeight, 0u);
    EXPECT_TRUE(f.adapter.modeText.isEmpty());
    // The capabilities are still read when the mode is not available.
    EXPECT_EQ(f.adapter.maxTextureSize, 8192);
    // Created but unusable: no second attempt, and the interface is still there.
    EXPECT_FALSE(f.adapter.initAdapter());
    EXPECT_EQ(f.probe->createCalls, 1);
    EXPECT_EQ(f.adapter.adapter(), f.probe);
}

TEST(DisplayAdapter, CapabilityFailureAssumesTheMinimum)
{
    AdapterFixture f;
    f.probe->capsOk = false;
    f.probe->caps.hardwareRaster = false; // not looked at
    EXPECT_TRUE(f.adapter.initAdapter());
    // 256 is the assumed texture limit when the capabilities cannot be read, and hardware
    // rasterising is taken as present.
    EXPECT_EQ(f.adapter.maxTextureSize, 256);
    EXPECT_TRUE(f.adapter.hardwareRaster);
}

TEST(DisplayAdapter, WithoutHardwareRasterUnusable)
{
    AdapterFixture f;
    // Here the capabilities are read successfully, so their answer counts, unlike after a failed
    // read.
    f.probe->caps.hardwareRaster = false;
    EXPECT_FALSE(f.adapter.initAdapter());
    EXPECT_FALSE(f.adapter.hardwareRaster);
}

TEST(DisplayAdapter, FailedCreationIsTriedAgain)
{
    AdapterFixture f;
    f.probe->createOk = false;
    EXPECT_EQ(f.adapter.adapter(), nullptr);
    EXPECT_FALSE(f.adapter.usable);
    EXPECT_EQ(f.adapter.adapter(), nullptr);
    // Two calls, two attempts: a failed creation is not remembered.
    EXPECT_EQ(f.probe->createCalls, 2);
    f.probe->createOk = true;
    EXPECT_EQ(f.adapter.adapter(), f.probe);
    EXPECT_TRUE(f.adapter.usable);
}

TEST(DisplayAdapter, WithoutProbeNothingIsAvailable)
{
    DisplayAdapter adapter;
    EXPECT_EQ(adapter.adapter(), nullptr);
    EXPECT_FALSE(adapter.initAdapter());
}

TEST(DisplayAdapter, ReleaseForgetsEverything)
{
    AdapterFixture f;
    ASSERT_TRUE(f.adapter.initAdapter());
    f.adapter.release();
    EXPECT_EQ(f.adapter.direct3d, nullptr);
    EXPECT_FALSE(f.adapter.usable);
    EXPECT_TRUE(f.adapter.description.isEmpty());
    // Release also gives up the probe. It would still allow a creation, yet the answer is null, as
    // for an adapter that never had one. The fixture's raw pointer must therefore not be used
    // after release.
    EXPECT_EQ(f.adapter.adapter(), nullptr);
}

} // namespace
