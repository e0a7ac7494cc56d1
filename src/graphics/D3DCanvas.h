#pragma once

// The 3-D view's base: the child window that fills a top-level window, the device that renders
// into it with the objects every drawing needs (sprite, icon sheets), the frame protocol, the
// keyboard queue and modifier bits, the keys every view understands, the full-screen switch and
// the recovery from a lost device. The map viewer derives from it and supplies the drawing.

#include "graphics/CanvasCamera.h"
#include "graphics/CanvasServices.h"
#include "platform/device/Device.h"
#include "shell/Canvas.h"
#include "shell/WindowClass.h"
#include "shell/WindowMenu.h"

#include <deque>
#include <memory>

class ToplevelWindow;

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

// The name of a device result code: the nine known ones by name, others as "Code %08lx" in one
// buffer that the next such call overwrites.
const char* resultCodeName(HResult code);

class D3DCanvas : public CanvasCamera, public Canvas, public WindowObject {
public:
    static constexpr const char* ClassName = "Astrava D3DCanvas Class";
    static constexpr uint32_t ManualCommand = 40006;

    D3DCanvas(ToplevelWindow& owner, const CanvasSettings& settings, bool windowed,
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
    bool createDevice() override;
    virtual void releaseDevice();
    bool toggleFullScreen() override;
    virtual void processInput() = 0;
    virtual void joystickAction(int action) = 0;
    virtual void resetScene() = 0;
    virtual void recreateDevice() = 0;
    void statusText(Text& text, bool flag) override;

    // Canvas.
    WindowHandle window() const override { return window_; }
    bool windowed() const override { return windowed_; }
    void pushKeyDown(int key, bool isChar) override;
    void pushKeyUp(int key) override;
    void setMousePosition(intptr_t lParam) override;
    void readModifiers() override;

    HResult startDrawing(uint32_t clearFlags);
    void finishDrawing();
    bool ensureDevice(bool force);
    void drainKeyEvents();

    ToplevelWindow& owner;
    std::deque<KeyEvent> keyQueue;
    int32_t mouseOffsetX = 0;
    int32_t mouseOffsetY = 0;
    std::unique_ptr<Device> device;
    PresentParameters presentParams;
    D3DFormat textFormat = D3DFMT_A8R8G8B8;
    bool textFormatHasAlpha = false;
    bool overlayAlpha = false;
    WindowMenu menu;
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
