#pragma once

// The 3-D view's base: the child window that fills a top-level window, the device that renders
// into it with the objects every drawing needs (sprite, icon sheets), the frame protocol, the
// keyboard queue and modifier bits, the keys every view understands, the full-screen switch and
// the recovery from a lost device. The map viewer derives from it and supplies the drawing.
//
// It draws; it is not the shell's window. What it needs of its top-level window and menu comes
// through CanvasOwner, what it shares with the other canvases through CanvasEnvironment; both
// are given at construction and outlive the canvas.

#include "graphics/CanvasCamera.h"
#include "graphics/CanvasOwner.h"
#include "graphics/CanvasServices.h"
#include "platform/WindowClass.h"
#include "platform/device/Device.h"

#include <deque>
#include <memory>

class Settings;

struct KeyEvent {
    bool pressed = false;
    int32_t key = 0;
    bool isChar = false;
};

// The canvas's copy of the settings it reads.
struct CanvasSettings {
    int gfxScreenWidth = 0;
    int gfxScreenHeight = 0;
    bool gfxOverlayAlpha = true;
    float speedCursorKeys = 1.0f;
    Text axisMap;
    Text buttonMap;
};

// The canvas settings from the settings the canvas is made with (the map's).
CanvasSettings canvasSettingsOf(const Settings& settings);

// The name of a device result code: the nine known ones by name, others as "Code %08lx" in one
// buffer that the next such call overwrites.
const char* resultCodeName(HResult code);

class D3DCanvas : public CanvasCamera, public WindowObject {
public:
    static constexpr const char* ClassName = "Astrava D3DCanvas Class";
    static constexpr uint32_t ManualCommand = 40006;

    D3DCanvas(CanvasOwner& owner, CanvasEnvironment& environment, const CanvasSettings& settings, bool windowed,
              std::unique_ptr<CanvasInput> input);
    ~D3DCanvas() override;

    static WindowClass& windowClass();
    static intptr_t canvasProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t handleMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Virtual operations.
    virtual bool createDeviceObjects();
    void updateView() override;
    virtual void keyDown(int key, bool isChar);
    virtual void keyUp(int key);
    virtual void cancel();
    virtual void beginFrame();
    virtual void endFrame();
    virtual void titleText(Text& text) = 0;
    virtual bool createDevice();
    virtual void releaseDevice();
    virtual void render() = 0;
    virtual bool toggleFullScreen();
    virtual void processInput() = 0;
    virtual void command(uint32_t id) = 0;
    virtual void joystickAction(int action) = 0;
    virtual void startScreenSaver(int mode) = 0;
    virtual void resetScene() = 0;
    virtual void recreateDevice() = 0;
    virtual void statusText(Text& text, bool flag);
    virtual void showMapCaption() = 0;
    virtual void showMapInfo() = 0;
    virtual void showWelcome() = 0;

    WindowHandle window() const { return window_; }
    bool windowed() const { return windowed_; }
    void pushKeyDown(int key, bool isChar);
    void pushKeyUp(int key);
    void setMousePosition(intptr_t lParam);
    void readModifiers();

    HResult startDrawing(uint32_t clearFlags);
    void finishDrawing();
    bool ensureDevice(bool force);
    void drainKeyEvents();

    CanvasOwner& owner;
    CanvasEnvironment& environment;
    std::deque<KeyEvent> keyQueue;
    int32_t mouseOffsetX = 0;
    int32_t mouseOffsetY = 0;
    std::unique_ptr<Device> device;
    PresentParameters presentParams;
    D3DFormat textFormat = D3DFMT_A8R8G8B8;
    bool textFormatHasAlpha = false;
    bool overlayAlpha = false;
    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<Texture> iconSheetA;
    std::unique_ptr<Texture> iconSheetB;
    Light light0;
    uint32_t clearColour = 0;
    CanvasSettings settings;
    std::unique_ptr<CanvasInput> input;

protected:
    bool ownerClientSize(uint32_t& width, uint32_t& height) const override;

private:
    bool createDeviceIn(Direct3D& d3d);

    WindowHandle window_ = 0;
    bool windowed_;
};
