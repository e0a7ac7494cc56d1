// The display adapter and the canvas environment the services make over the Direct3D object.

#include "support/ServicesFixture.h"

#include <cstdio>
#include <string>

namespace {

using AdapterWiring = ServicesTest;

// The adapter data is scripted first, because the object is made and read when it is first asked
// for. The expectations then check how the raw numbers become texts and limits.
TEST_F(AdapterWiring, AdapterFactsComeFromTheDirect3DObject)
{
    configure = [](ScriptedDirect3D& d) {
        std::snprintf(d.identifier.description, sizeof d.identifier.description, "llvmpipe (LLVM 15.0.6, 256 bits)");
        std::snprintf(d.identifier.driver, sizeof d.identifier.driver, "Mesa");
        d.identifier.driverVersionHigh = (4u << 16) | 5u;
        d.identifier.driverVersionLow = (22u << 16) | 3u;
        d.mode = DisplayMode{1280, 1024, 60, D3DFMT_R5G6B5};
        // The two limits differ so that the result shows which one counts: the canvas gets the
        // smaller, 4096, as its single texture limit.
        d.caps.maxTextureWidth = 8192;
        d.caps.maxTextureHeight = 4096;
    };
    CanvasEnvironment& env = canvasEnvironment();
    ASSERT_NE(env.direct3D(), nullptr);
    EXPECT_EQ(env.direct3D(), static_cast<Direct3D*>(d3d));
    // direct3D() has been called twice by now, so a count of 1 shows that the second call reused
    // the object.
    EXPECT_EQ(factoryCalls, 1);

    DisplayAdapter& a = displayAdapter();
    EXPECT_TRUE(a.usable);
    EXPECT_STREQ(a.description.c_str(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_STREQ(a.driver.c_str(), "Mesa, Version 4.5.22.3");
    // \xD7 is the multiplication sign as one byte of the Windows code page. The space after it
    // also ends the hex escape, which would otherwise swallow the digits. The 16 bits are 5 + 6 +
    // 5 of the format.
    EXPECT_STREQ(a.modeText.c_str(), "1280 \xD7 1024, 16 Bit (R5G6B5)");
    EXPECT_EQ(env.maxTextureSize(), 4096);
    const DisplayMode mode = env.desktopMode();
    EXPECT_EQ(mode.width, 1280u);
    EXPECT_EQ(mode.height, 1024u);
    EXPECT_EQ(mode.format, D3DFMT_R5G6B5);
}

// What the canvas gets from an adapter that is missing, unusable or only partly known.
TEST_F(AdapterWiring, MissingOrUnusableAdapters)
{
    // One way for the adapter to fall short, with what the canvas must then see. A modeWidth of 0
    // stands for an unknown desktop mode, and 256 is the texture limit used when the capabilities
    // could not be read.
    struct Case {
        const char* name;
        bool available;
        std::function<void(ScriptedDirect3D&)> setUp;
        bool direct3D;
        int maxTexture;
        uint32_t modeWidth;
        const char* description;
    };
    // The faults are independent of each other. Without capabilities the object is still handed
    // out, with the limit 256; without a hardware rasteriser it is withheld, though the limit 2048
    // and the width 1920 stay known.
    const Case cases[] = {
        {"no GL context", false, [](ScriptedDirect3D&) {}, false, 256, 0, ""},
        {"no display mode", true, [](ScriptedDirect3D& d) { d.failMode = true; }, false, 2048, 0, "Fake adapter"},
        {"no capabilities", true, [](ScriptedDirect3D& d) { d.failCaps = true; }, true, 256, 1920, "Fake adapter"},
        {"no hardware rasteriser", true, [](ScriptedDirect3D& d) { d.caps.devCaps = 0; }, false, 2048, 1920,
         "Fake adapter"},
        {"no identifier", true, [](ScriptedDirect3D& d) { d.identifierAvailable = false; }, true, 2048, 1920,
         "<Karte nicht identifiziert, GetAdapterIdentifier schlug fehl>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous services go before the switches change, so the new ones ask the factory
        // under this case's conditions and keep nothing from the last case.
        services.reset();
        direct3DAvailable = c.available;
        configure = c.setUp;
        services = std::make_unique<Services>(fakeDrivers());
        CanvasEnvironment& env = canvasEnvironment();
        EXPECT_EQ(env.direct3D() != nullptr, c.direct3D);
        EXPECT_EQ(env.maxTextureSize(), c.maxTexture);
        EXPECT_EQ(env.desktopMode().width, c.modeWidth);
        EXPECT_STREQ(displayAdapter().description.c_str(), c.description);
    }
}

// A failure is not remembered, but a success is: two failed requests make two factory calls, the
// first good one makes the third, and the request after that adds none.
TEST_F(AdapterWiring, AFailedFactoryIsAskedAgainAndAMadeObjectIsKept)
{
    direct3DAvailable = false;
    EXPECT_EQ(canvasEnvironment().direct3D(), nullptr);
    EXPECT_EQ(canvasEnvironment().direct3D(), nullptr);
    EXPECT_EQ(factoryCalls, 2);
    direct3DAvailable = true;
    Direct3D* made = canvasEnvironment().direct3D();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(canvasEnvironment().direct3D(), made);
    EXPECT_EQ(factoryCalls, 3);
}

// The Direct3D object goes with the services, so the program can let it go before the desktop.
TEST_F(AdapterWiring, TheServicesReleaseTheAdapterAndItsObject)
{
    // The object is made on request, so it has to be asked for before its destruction can be
    // observed.
    ASSERT_NE(canvasEnvironment().direct3D(), nullptr);
    EXPECT_FALSE(direct3DDestroyed);
    DisplayAdapter& adapter = displayAdapter();
    adapter.release();
    EXPECT_TRUE(direct3DDestroyed);
    EXPECT_EQ(adapter.direct3d, nullptr);
    EXPECT_FALSE(adapter.usable);
    // The explicit release has already set the flag. It is cleared so that the second half proves
    // that destroying the services alone releases the object too.
    direct3DDestroyed = false;
    services = std::make_unique<Services>(fakeDrivers());
    ASSERT_NE(canvasEnvironment().direct3D(), nullptr);
    services.reset();
    EXPECT_TRUE(direct3DDestroyed);
}

// One environment reference is held across the changes, and each setting is turned to the opposite
// of its default, so a value copied at creation would show up.
TEST_F(AdapterWiring, GlobalSettingsAreReadWhenAsked)
{
    CanvasEnvironment& env = canvasEnvironment();
    EXPECT_FALSE(env.gfxSafetyMode());
    EXPECT_TRUE(env.gfxVsync());
    EXPECT_TRUE(env.windowMenu());
    globalSettings().setBool(BoolSetting::gfxSafetyMode, true);
    globalSettings().setBool(BoolSetting::gfxVsync, false);
    globalSettings().setBool(BoolSetting::windowMenu, false);
    EXPECT_TRUE(env.gfxSafetyMode());
    EXPECT_FALSE(env.gfxVsync());
    EXPECT_FALSE(env.windowMenu());
}

TEST_F(AdapterWiring, IconSheetsComeFromTheirSourceOnly)
{
    CanvasEnvironment& env = canvasEnvironment();
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(env.iconSheetImage(0, data, size));
    // Being static, the array can be used by the lambda without a capture and stays valid after
    // the call, as the caller receives just a pointer to it.
    static const unsigned char sheet[] = {1, 2, 3};
    services->canvasEnvironment.setIconSheetSource([](int which, const void*& d, uint32_t& s) {
        d = sheet;
        // The size depends on the index, which shows that the index reaches the source: sheet 1
        // must report 2 bytes.
        s = which == 0 ? 3u : 2u;
        return true;
    });
    ASSERT_TRUE(env.iconSheetImage(1, data, size));
    EXPECT_EQ(data, static_cast<const void*>(sheet));
    EXPECT_EQ(size, 2u);
    // The source accepts any index and returns true, so this refusal of sheet 2 comes from the
    // environment itself.
    EXPECT_FALSE(env.iconSheetImage(2, data, size));
}

} // namespace
