#pragma once

// The program's services on the fake desktop, made by the composition root from fake drivers: a
// Direct3D object the test configures (made by the factory when the adapter is first asked
// for), a frame counter that moves when told, a game controller whose state the test sets, and
// a window with a plain canvas.

#include "support/PlainMapCanvas.h"

#include "app/Services.h"
#include "config/Settings.h"
#include "graphics/DisplayAdapter.h"
#include "input/InputInterface.h"
#include "mapdoc/DocumentLoader.h"
#include "platform/FakePlatform.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/FakeTextureFiles.h"
#include "platform/joystick/FakeJoystick.h"
#include "platform/font/FakeFontService.h"
#include "shell/ToplevelWindow.h"

#include "support/FatalRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A fake Direct3D object that can also fail its display mode and capabilities, and says when it
// is destroyed.
class ScriptedDirect3D final : public FakeDirect3D {
public:
    explicit ScriptedDirect3D(bool& destroyedFlag) : destroyed(destroyedFlag) { destroyed = false; }
    ~ScriptedDirect3D() override { destroyed = true; }
    HResult getAdapterDisplayMode(uint32_t adapter, DisplayMode& m) override
    {
        return failMode ? D3DERR_NOTAVAILABLE : FakeDirect3D::getAdapterDisplayMode(adapter, m);
    }
    HResult getDeviceCaps(uint32_t adapter, D3DDevType type, DeviceCaps& c) override
    {
        return failCaps ? D3DERR_NOTAVAILABLE : FakeDirect3D::getDeviceCaps(adapter, type, c);
    }
    bool failMode = false;
    bool failCaps = false;
    bool& destroyed;
};

// Microseconds, moved by the test.
class StepCounter final : public FrameCounter {
public:
    bool frequency(int64_t& countsPerSecond) override
    {
        countsPerSecond = 1000000;
        return true;
    }
    int64_t counter() override { return now; }
    uint32_t milliseconds() override { return static_cast<uint32_t>(now / 1000); }
    int64_t now = 0;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = Settings();
        services = std::make_unique<Services>(fakeDrivers());
    }

    void TearDown() override
    {
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
        services.reset();
        globalSettings() = Settings();
    }

    // The drivers of the services: all of them the test's.
    ServiceDrivers fakeDrivers()
    {
        ServiceDrivers drivers;
        drivers.direct3D = [this]() -> std::unique_ptr<Direct3D> {
            ++factoryCalls;
            if (!direct3DAvailable)
                return nullptr;
            auto made = std::make_unique<ScriptedDirect3D>(direct3DDestroyed);
            configure(*made);
            d3d = made.get();
            return made;
        };
        drivers.textureFiles = std::make_unique<FakeTextureFiles>();
        drivers.fonts = std::make_unique<FakeFontService>();
        drivers.openJoystick = [this]() -> std::unique_ptr<JoystickSource> {
            if (!stickAttached)
                return nullptr;
            // Two axes, four buttons and a hat.
            auto s = FakeJoystick::withAxes({JoystickAxisType::X, JoystickAxisType::Y}, 4);
            stickConfigure(*s);
            stick = s.get();
            return s;
        };
        drivers.releaseJoystick = [this] { ++subsystemReleases; };
        drivers.fatalError = fatal.handler();
        drivers.sleeper = [this](int ms) { sleeps += ms; };
        return drivers;
    }

    CanvasEnvironment& canvasEnvironment() { return services->canvasEnvironment; }
    DisplayAdapter& displayAdapter() { return services->displayAdapter; }
    InputInterface& inputs() { return services->input; }

    // A top-level window of 800 x 600 (the fake desktop is 1920 x 1080).
    ToplevelWindow& openWindow()
    {
        ToplevelWindow* w = ToplevelWindow::open(services->shell, false, false, EmptyText);
        EXPECT_NE(w, nullptr);
        fake.moveWindow(w->window, 0, 0, 800, 600);
        pump();
        return *w;
    }

    // The input of a canvas: the test's frame counter and controller.
    std::unique_ptr<CanvasInputDevices> makeInput()
    {
        auto c = std::make_unique<StepCounter>();
        counter = c.get();
        return std::make_unique<CanvasInputDevices>(services->input, std::move(c));
    }

    // A plain canvas showing the built-in map in the window, made as the shell makes a view:
    // the canvas, then its device.
    PlainMapCanvas& showCanvas(ToplevelWindow& owner, bool windowed = true)
    {
        DocumentLoad load = loadBuiltinMap(globalSettings());
        EXPECT_TRUE(load.map);
        auto made = std::make_unique<PlainMapCanvas>(owner, services->canvasEnvironment, std::move(load.map), windowed,
                                                     makeInput());
        PlainMapCanvas& canvas = *made;
        owner.canvas = std::move(made);
        EXPECT_TRUE(canvas.createDevice());
        return canvas;
    }

    void pump()
    {
        Message m;
        while (fake.peekMessage(m) && m.message != WM_QUIT)
            fake.dispatchMessage(m);
    }

    FakePlatform fake;
    FatalRecorder fatal;
    std::unique_ptr<Services> services;
    bool direct3DAvailable = true;
    bool direct3DDestroyed = false;
    int factoryCalls = 0;
    std::function<void(ScriptedDirect3D&)> configure = [](ScriptedDirect3D&) {};
    ScriptedDirect3D* d3d = nullptr;
    int sleeps = 0;

    bool stickAttached = true;
    std::function<void(FakeJoystick&)> stickConfigure = [](FakeJoystick&) {};
    FakeJoystick* stick = nullptr;
    int subsystemReleases = 0;
    StepCounter* counter = nullptr;
};
