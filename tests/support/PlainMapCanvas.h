#pragma once

// The plainest view a window can show a loaded map in while the program has no map viewer: the
// canvas of a top-level window with its frame protocol, keys, mouse and joystick, drawing
// nothing but the cleared frame (or what a test draws in `drawScene`). It keeps the map it is
// given.

#include "config/Settings.h"
#include "mapdoc/MapDocument.h"
#include "viewer/CanvasInputDevices.h"
#include "viewer/ToplevelCanvas.h"

#include <memory>
#include <vector>

class PlainMapCanvas : public ToplevelCanvas {
public:
    PlainMapCanvas(ToplevelWindow& owner, CanvasEnvironment& environment, std::unique_ptr<MapDocument> shown,
                   bool windowed, std::unique_ptr<CanvasInput> input)
        : ToplevelCanvas(owner, environment, canvasSettingsOf(shown->mapSettings), windowed, std::move(input)),
          map(std::move(shown))
    {
    }
    ~PlainMapCanvas() override { releaseDevice(); }

    CanvasInputDevices& devices() const { return *CanvasInputDevices::of(input.get()); }

    bool createDevice() override
    {
        if (!ToplevelCanvas::createDevice())
            return false;
        createDeviceObjects(); // the icon sheets, when there are any
        updateView();
        return true;
    }
    void render() override
    {
        if (!device)
            return;
        beginFrame();
        startDrawing(0);
        drawScene();
        finishDrawing();
        endFrame();
        processInput();
        ++frames;
    }
    virtual void drawScene() {}
    void processInput() override
    {
        drainKeyEvents();
        if (CanvasInputDevices* d = CanvasInputDevices::of(input.get())) {
            d->mouse.pollMouse();
            if (globalSettings().getBool(BoolSetting::joystickOn) && d->joystick)
                d->joystick->pollJoystick();
        }
    }
    void recreateDevice() override
    {
        ++recreations;
        releaseDevice();
        createDevice();
    }
    bool reinitialise(std::unique_ptr<MapDocument>& shown) override
    {
        map = std::move(shown);
        return true;
    }
    void joystickAction(int action) override { actions.push_back(action); }
    void resetScene() override {}
    void command(uint32_t) override {}
    void startScreenSaver(int) override {}
    void titleText(Text&) override {}
    void showMapCaption() override {}
    void showMapInfo() override {}
    void showWelcome() override {}

    std::unique_ptr<MapDocument> map;
    std::vector<int> actions;
    int frames = 0;
    int recreations = 0;
};
