/*
 * Runs the child window of a 3-D view together with its Direct3D device. Window messages enter
 * through canvasProcedure and reach handleMessage, which records the client size and the mouse
 * position; ensureDevice compares that size with the back buffer and keeps the device or makes a
 * new one. Keys wait in keyQueue until drainKeyEvents hands them to keyDown and keyUp, which keep
 * the bits in keyFlags or act on the view. Drawing happens between startDrawing and finishDrawing,
 * while beginFrame and endFrame serve the clock and the timed tasks. Resizing and entering full
 * screen share one path: releaseDevice, then createDevice.
 */
#include "graphics/D3DCanvas.h"

#include "config/Settings.h"
#include "foundation/NumberFormat.h"
#include "platform/Keys.h"
#include "platform/Platform.h"
#include "platform/device/TextureLoader.h"

#include <cstdio>

namespace {

// The code's name follows directly after what, so what must end with a newline for the name to
// stand on its own line. fatalError may return, so callers still have to leave with false.
void fatalDeviceError(CanvasEnvironment& environment, const char* what, HResult code)
{
    Text message("Direct3D-Fehler:\n");
    message.append(what);
    message.append(resultCodeName(code));
    environment.fatalError(message.c_str());
}

} // namespace

CanvasEnvironment::~CanvasEnvironment() = default;
CanvasInput::~CanvasInput() = default;

CanvasSettings canvasSettingsOf(const Settings& settings)
{
    CanvasSettings s;
    s.gfxScreenWidth = settings.getInt(IntSetting::gfxScreenWidth);
    s.gfxScreenHeight = settings.getInt(IntSetting::gfxScreenHeight);
    s.gfxOverlayAlpha = settings.getBool(BoolSetting::gfxOverlayAlpha);
    s.speedCursorKeys = settings.getFloat(FloatSetting::speedCursorKeys);
    s.axisMap = settings.getText(TextSetting::axisMap);
    s.buttonMap = settings.getText(TextSetting::buttonMap);
    return s;
}

const char* resultCodeName(HResult code)
{
    switch (code) {
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_TOOMANYOPERATIONS: return "D3DERR_TOOMANYOPERATIONS";
    case D3DERR_DRIVERINTERNALERROR: return "D3DERR_DRIVERINTERNALERROR";
    case D3DERR_DEVICELOST: return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET: return "D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDDEVICE: return "D3DERR_INVALIDDEVICE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    case D3DERR_DRIVERINVALIDCALL: return "D3DERR_DRIVERINVALIDCALL";
    default: break;
    }
    static char buffer[32];
    // The cast through uint32_t prevents sign extension where long has 64 bits: E_FAIL gives "Code
    // 80004005", not sixteen digits.
    std::snprintf(buffer, sizeof buffer, "Code %08lx", static_cast<unsigned long>(static_cast<uint32_t>(code)));
    return buffer;
}

WindowClass& D3DCanvas::windowClass()
{
    static WindowClass cls(ClassName, &D3DCanvas::canvasProcedure, "", WS_CHILD);
    return cls;
}

D3DCanvas::D3DCanvas(CanvasOwner& o, CanvasEnvironment& env, const CanvasSettings& s, bool windowed,
                     std::unique_ptr<CanvasInput> in)
    : owner(o), environment(env), settings(s), input(std::move(in)), windowed_(windowed)
{
    speedCursorKeys = settings.speedCursorKeys;
    window_ = windowClass().create(this, owner.ownerWindow(), 0, 0, 640, 480);
    // Without a window the constructor stops here. Only a failed class registration is reported; a
    // failed creation shows in window() being 0.
    if (window_ == 0) {
        if (windowClass().registrationFailed())
            environment.fatalError("could not register window class");
        return;
    }
    ClientSize size = platform().clientSize(owner.ownerWindow());
    clientWidth = static_cast<uint32_t>(size.width);
    clientHeight = static_cast<uint32_t>(size.height);
    updateSizes();
    platform().moveWindow(window_, 0, 0, size.width, size.height);
    platform().showWindow(window_, SW_SHOWDEFAULT);
    keyQueue.clear();
    readModifiers();
}

D3DCanvas::~D3DCanvas()
{
    // Ending the window first keeps its messages from reaching a half-destroyed view.
    WindowHandle w = window_;
    // With the user data cleared, canvasProcedure hands WM_CLOSE to the default procedure, which
    // destroys the window without touching this object. The window may already be gone, hence the
    // windowExists test.
    if (w != 0 && platform().windowExists(w)) {
        platform().setUserData(w, nullptr);
        platform().sendMessage(w, WM_CLOSE, 0, 0);
    }
    window_ = 0;
    if (input)
        input->releaseMouse();
    // The virtual releaseDevice of a subclass has already run with the subclass's destructor;
    // here the base part goes.
    D3DCanvas::releaseDevice();
    windowClass().remove(this);
    keyQueue.clear();
}

// The user data must hold a WindowObject pointer, not a D3DCanvas pointer: WindowObject is the
// second base, so the two addresses differ. Messages that arrive while no object is attached get
// the default treatment.
intptr_t D3DCanvas::canvasProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* object = static_cast<WindowObject*>(platform().userData(window));
    if (object == nullptr)
        return platform().defaultProcedure(window, message, wParam, lParam);
    return object->handleMessage(window, message, wParam, lParam);
}

intptr_t D3DCanvas::handleMessage(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_SIZE:
        clientWidth = static_cast<uint32_t>(lowWord(lParam));
        clientHeight = static_cast<uint32_t>(highWord(lParam));
        // A minimised window reports 0 by 0. The derived sizes then keep their last values, while
        // clientWidth and clientHeight do become 0.
        if (clientWidth != 0 && clientHeight != 0)
            updateSizes();
        return platform().defaultProcedure(w, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        setMousePosition(lParam);
        return 0;
    case WM_EXITSIZEMOVE:
        // The device is checked once when the drag ends, not at each WM_SIZE on the way, because a
        // new size means a complete new device.
        ensureDevice(false);
        return platform().defaultProcedure(w, message, wParam, lParam);
    case WM_DROPFILES:
        platform().sendMessage(owner.ownerWindow(), message, wParam, lParam);
        return 0;
    default:
        return platform().defaultProcedure(w, message, wParam, lParam);
    }
}

// Both outputs are written even when the result is false; only the width decides.
bool D3DCanvas::ownerClientSize(uint32_t& width, uint32_t& height) const
{
    ClientSize size = platform().clientSize(owner.ownerWindow());
    width = static_cast<uint32_t>(size.width);
    height = static_cast<uint32_t>(size.height);
    return size.width > 0;
}

bool D3DCanvas::createDeviceObjects()
{
    // Leaves the texture empty when there is no device or no image, so the result is read from the
    // pointers afterwards. Both sheets are tried even if the first one fails.
    auto sheet = [&](int index, std::unique_ptr<Texture>& texture) {
        const void* data = nullptr;
        uint32_t size = 0;
        if (!device || !environment.iconSheetImage(index, data, size))
            return;
        createTextureFromFileInMemoryEx(*device, data, size, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                        D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER, D3DX_FILTER_BOX, 0, nullptr,
                                        texture);
    };
    sheet(0, iconSheetA);
    sheet(1, iconSheetB);
    return iconSheetA && iconSheetB;
}

void D3DCanvas::updateView() { CanvasCamera::updateView(); }

bool D3DCanvas::createDevice()
{
    Direct3D* d3d = environment.direct3D();
    if (d3d == nullptr)
        return false;
    return createDeviceIn(*d3d);
}

bool D3DCanvas::createDeviceIn(Direct3D& d3d)
{
    CanvasEnvironment& env = environment;
    DisplayMode desktop = env.desktopMode();
    if (windowed_) {
        if (clientWidth == 0 || clientHeight == 0)
            return false;
    } else {
        // Both settings must be at least 1, otherwise the desktop size replaces both: 1024 by 0
        // does not give a mixed size.
        if (settings.gfxScreenWidth >= 1 && settings.gfxScreenHeight >= 1) {
            clientWidth = static_cast<uint32_t>(settings.gfxScreenWidth);
            clientHeight = static_cast<uint32_t>(settings.gfxScreenHeight);
        } else {
            clientWidth = desktop.width;
            clientHeight = desktop.height;
        }
        updateSizes();
    }

    const bool safety = env.gfxSafetyMode();
    presentParams = PresentParameters();
    presentParams.backBufferWidth = clientWidth;
    presentParams.backBufferHeight = clientHeight;
    presentParams.backBufferFormat = desktop.format;
    presentParams.backBufferCount = safety ? 2 : 1;
    presentParams.multiSampleType = D3DMULTISAMPLE_NONE;
    presentParams.swapEffect = windowed_ ? D3DSWAPEFFECT_DISCARD : safety ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_FLIP;
    // The device always presents into the canvas window: in full screen it covers the screen
    // inside the owner, whose own window has no surface to draw on.
    presentParams.deviceWindow = window_;
    presentParams.windowed = windowed_;
    presentParams.enableAutoDepthStencil = true;
    // Direct3D accepts only 0 here for a windowed device, so the vsync setting counts in full
    // screen alone.
    presentParams.fullScreenPresentationInterval =
        windowed_ ? 0 : env.gfxVsync() ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;

    const D3DFormat depthFormats[] = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
    HResult r = E_FAIL;
    D3DFormat depth = D3DFMT_UNKNOWN;
    // The first accepted format wins, so the order of the list is the preference: if D16 is
    // refused and D15S1 accepted, the search ends at D15S1. When all are refused, r holds the last
    // refusal for the message. That exit lies before the owner's resize pause, so nothing has to
    // be undone.
    for (D3DFormat f : depthFormats) {
        r = d3d.checkDeviceFormat(0, D3DDEVTYPE_HAL, presentParams.backBufferFormat, D3DUSAGE_DEPTHSTENCIL,
                                  D3DRTYPE_SURFACE, f);
        if (succeeded(r)) {
            depth = f;
            break;
        }
    }
    if (depth == D3DFMT_UNKNOWN) {
        fatalDeviceError(env, "Kein verwendbares z-Buffer-Format gefunden!\n", r);
        return false;
    }
    presentParams.autoDepthStencilFormat = depth;

    // While the device is made the owner does not pass size changes on: covering the screen
    // must not start another device.
    owner.setResizeCanvas(false);
    if (!windowed_) {
        platform().setFullScreen(owner.ownerWindow(), true);
        platform().moveWindow(window_, 0, 0, int(clientWidth), int(clientHeight));
    }
    bool made = false;
    // Tries fewer back buffers only after both kinds of vertex processing have failed. In safety
    // mode the order is 2 with hardware, 2 with software, 1 with hardware, 1 with software;
    // otherwise just the last two.
    for (uint32_t count = presentParams.backBufferCount; count >= 1 && !made; --count) {
        for (uint32_t flags : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
            PresentParameters p = presentParams;
            p.backBufferCount = count;
            r = d3d.createDevice(0, D3DDEVTYPE_HAL, p.deviceWindow, flags, p, device);
            if (succeeded(r) && device) {
                // Keeps the parameters that worked, including the reduced buffer count;
                // ensureDevice later compares the client size with them.
                presentParams = p;
                made = true;
                break;
            }
            device.reset();
        }
    }
    // Stands before the failure exit so that the owner passes size changes on again in either
    // case.
    owner.setResizeCanvas(true);
    if (!made) {
        fatalDeviceError(env, "Device kann nicht ge\xF6" "ffnet werden\n", r);
        return false;
    }
    // The handler captures the environment rather than the canvas, so the environment has to
    // outlive the device.
    CanvasEnvironment* failures = &env;
    device->setFailureHandler([failures](const char* message) { failures->fatalError(message); });
    device->setTextureFiles(env.textureFiles());

    // Which texture format text and overlays get; the probe's result itself is not used.
    [&] {
        // The width and height are passed by pointer, so each probe starts from what the one
        // before left in them. A failed first probe keeps A8R8G8B8 with alpha.
        uint32_t side = static_cast<uint32_t>(env.maxTextureSize());
        uint32_t w = side, h = side, levels = 1;
        textFormat = D3DFMT_A8R8G8B8;
        textFormatHasAlpha = true;
        D3DFormat adjusted = textFormat;
        if (failed(checkTextureRequirements(*device, &w, &h, &levels, 0, &adjusted, D3DPOOL_DEFAULT)))
            return;
        if (!formatHasAlpha(adjusted))
            textFormatHasAlpha = false;
        textFormat = D3DFMT_A8R8G8B8;
        adjusted = textFormat;
        if (failed(checkTextureRequirements(*device, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &adjusted,
                                            D3DPOOL_DEFAULT))) {
            textFormat = D3DFMT_R8G8B8;
            adjusted = textFormat;
            if (failed(checkTextureRequirements(*device, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &adjusted,
                                                D3DPOOL_DEFAULT)))
                return;
        }
        // The render-target probe has the last word on alpha. If the device adjusts A8R8G8B8 to a
        // format without alpha, overlayAlpha below becomes false even with the setting on.
        textFormatHasAlpha = formatHasAlpha(adjusted);
    }();
    overlayAlpha = settings.gfxOverlayAlpha && textFormatHasAlpha;

    if (failed(device->createSprite(sprite)) || !sprite)
        return false;
    // The mouse is required and the joystick optional: without a mouse the creation fails, without
    // a joystick it goes on.
    if (!input || !input->initMouse(owner.ownerWindow())) {
        env.fatalError("DirectInput-Fehler: Maus kann nicht initialisiert werden");
        return false;
    }
    if (!input->initJoystick(*this, owner.ownerWindow(), settings.axisMap, settings.buttonMap))
        input->destroyJoystick();
    // Keys queued before the device change are dropped. This can happen in the middle of
    // drainKeyEvents, when a key causes the switch.
    keyQueue.clear();
    mouseOffsetX = mouseOffsetY = 0;
    if (!windowed_ && env.windowMenu()) {
        WindowRect r2 = platform().windowRect(window_);
        mouseOffsetX = r2.left;
        mouseOffsetY = r2.top;
    }
    owner.setWindowed(windowed_);
    owner.setMenuItemEnabled(ManualCommand, windowed_);
    return true;
}

// Everything made from the device goes before the device itself. Mouse and joystick go too,
// because createDeviceIn initialises them again with each device.
void D3DCanvas::releaseDevice()
{
    if (input) {
        input->releaseMouse();
        input->destroyJoystick();
    }
    owner.discardMenuDisplays();
    iconSheetA.reset();
    iconSheetB.reset();
    sprite.reset();
    device.reset();
}

// Without force, a device whose back buffer matches the client size is kept: 800 by 600 against
// 800 by 600 returns at once, 801 by 600 rebuilds. The calls to releaseDevice and createDevice are
// virtual, so a subclass's own device objects are renewed along with these.
bool D3DCanvas::ensureDevice(bool force)
{
    if (environment.direct3D() == nullptr && !device)
        return false;
    if (device && !force && clientWidth == presentParams.backBufferWidth &&
        clientHeight == presentParams.backBufferHeight)
        return true;
    releaseDevice();
    return createDevice();
}

bool D3DCanvas::toggleFullScreen()
{
    // Flipped first, because createDeviceIn reads the flag to choose between window and full
    // screen.
    windowed_ = !windowed_;
    if (!windowed_) {
        // Must precede createDevice, which makes the owner cover the screen and so changes the
        // placement to be saved.
        owner.saveWindowRect();
        releaseDevice();
        return createDevice();
    }
    // The way back only releases the device and restores the owner; a new one comes with the next
    // createDevice or ensureDevice.
    releaseDevice();
    platform().setFullScreen(owner.ownerWindow(), false);
    // With the cursor hidden by the owner, the saved placement is not used: the window loses its
    // topmost state and gets a fixed 640 by 480 at 16, 16.
    if (owner.cursorHidden()) {
        platform().setCursorHidden(owner.ownerWindow(), false);
        owner.setCursorHidden(false);
        platform().setTopmost(owner.ownerWindow(), false);
        platform().moveWindow(owner.ownerWindow(), 16, 16, 640, 480);
    } else {
        owner.restoreWindowRect();
    }
    owner.updateTitle();
    return true;
}

HResult D3DCanvas::startDrawing(uint32_t clearFlags)
{
    if (!device)
        return 0;
    HResult r = device->testCooperativeLevel();
    // A lost device gets half a second and one attempt at recreation per call. If it is still not
    // usable, the failing code is returned before beginScene, so the caller must not draw or call
    // finishDrawing.
    if (failed(r)) {
        environment.sleepMs(500);
        recreateDevice();
        if (!device)
            return r;
        r = device->testCooperativeLevel();
        if (failed(r))
            return r;
    }
    // Zero flags mean clearing both colour and depth; depth is cleared to 1.0, the farthest value.
    device->clear(0, nullptr, clearFlags != 0 ? clearFlags : D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f,
                  0);
    device->beginScene();
    // Matrices, light and render states are set again for each scene, so they also hold on a
    // device that has just been recreated.
    device->setTransform(D3DTS_VIEW, view);
    device->setTransform(D3DTS_PROJECTION, projection);
    device->setRenderState(D3DRS_DITHERENABLE, 1);
    device->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->setRenderState(D3DRS_LIGHTING, 1);
    device->lightEnable(0, true);
    device->setLight(0, light0);
    device->setRenderState(D3DRS_ZENABLE, 1);
    return D3D_OK;
}

void D3DCanvas::finishDrawing()
{
    if (!device)
        return;
    device->endScene();
    device->present();
}

void D3DCanvas::pushKeyDown(int key, bool isChar) { keyQueue.push_back({true, key, isChar}); }

void D3DCanvas::pushKeyUp(int key) { keyQueue.push_back({false, key, false}); }

void D3DCanvas::drainKeyEvents()
{
    while (!keyQueue.empty()) {
        // The event is copied and removed before it is handled, because a handler can clear the
        // queue: 'M' in full screen may lead to createDeviceIn. Removing it afterwards would then
        // pop from an empty queue.
        KeyEvent e = keyQueue.front();
        keyQueue.pop_front();
        if (e.pressed)
            keyDown(e.key, e.isChar);
        else
            keyUp(e.key);
    }
}

void D3DCanvas::setMousePosition(intptr_t lParam)
{
    // The offsets are 0 except in full screen with the window menu, where they are the window's
    // screen position: with its top at 20, a message y of 100 becomes 120.
    if (input)
        input->setCursorPosition(lowWord(lParam) + mouseOffsetX, highWord(lParam) + mouseOffsetY);
}

void D3DCanvas::readModifiers()
{
    // Starting from zero also drops the held cursor-key bits, which cancel relies on to stop a
    // motion whose key-up never arrived.
    keyFlags = 0;
    if (platform().isKeyDown(VK_SHIFT))
        keyFlags |= ShiftDown;
    // Windows reports AltGr as right Alt together with Ctrl, so Ctrl must not be read once right
    // Alt is down.
    if (platform().isKeyDown(VK_RMENU)) {
        keyFlags |= AltGrDown;
        return;
    }
    if (platform().isKeyDown(VK_CONTROL))
        keyFlags |= CtrlDown;
}

void D3DCanvas::keyDown(int key, bool isChar)
{
    // Key codes and characters overlap, so they need separate switches: 37 is VK_LEFT as a key but
    // '%' as a character.
    if (!isChar) {
        switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
            readModifiers();
            return;
        case VK_MENU:
            readModifiers();
            if (!platform().isKeyDown(VK_LMENU))
                return;
            if (windowed_ && environment.windowMenu() && !platform().isKeyDown(VK_RMENU))
                return;
            owner.toggleInViewMenu();
            return;
        case VK_LEFT: keyFlags |= LeftHeld; return;
        case VK_UP: keyFlags |= UpHeld; return;
        case VK_RIGHT: keyFlags |= RightHeld; return;
        case VK_DOWN: keyFlags |= DownHeld; return;
        case 'C':
        case 99:
            if (keyFlags & CtrlDown) {
                platform().postQuitMessage(0);
                return;
            }
            owner.ownerKey(key, isChar);
            return;
        default: owner.ownerKey(key, isChar); return;
        }
    }
    switch (key) {
    case 'M':
        // The manual command is enabled only in a window, so full screen is left first and the
        // command is posted afterwards.
        if (!windowed_ && !toggleFullScreen())
            return;
        platform().postMessage(owner.ownerWindow(), WM_COMMAND, ManualCommand, 0);
        return;
    case 'm':
        if (windowed_)
            platform().postMessage(owner.ownerWindow(), WM_COMMAND, ManualCommand, 0);
        return;
    case 'R':
        recreateDevice();
        owner.ownerKey(key, isChar);
        return;
    case 'r': resetScene(); return;
    default: owner.ownerKey(key, isChar); return;
    }
}

void D3DCanvas::keyUp(int key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: readModifiers(); return;
    case VK_LEFT: keyFlags &= ~LeftHeld; return;
    case VK_UP: keyFlags &= ~UpHeld; return;
    case VK_RIGHT: keyFlags &= ~RightHeld; return;
    case VK_DOWN: keyFlags &= ~DownHeld; return;
    default: return;
    }
}

void D3DCanvas::cancel()
{
    if (owner.cursorHidden()) {
        platform().setCursorHidden(owner.ownerWindow(), false);
        owner.setCursorHidden(false);
    }
    if (input)
        input->cancelTasks();
    readModifiers();
}

void D3DCanvas::beginFrame()
{
    if (!input)
        return;
    input->tick();
    // Milliseconds become seconds, 16 ms giving 0.016, before the first group of tasks runs.
    frameSeconds = static_cast<float>(input->smoothedMs() * 0.001);
    input->runTasks(0);
}

void D3DCanvas::endFrame()
{
    if (input)
        input->runTasks(1);
}

void D3DCanvas::statusText(Text& text, bool)
{
    double fps = input ? input->framesPerSecond() : 0.0;
    if (fps > 0.0) {
        text.append("Bilder pro Sekunde:\t");
        appendReal(text, fps, 1, false);
        text.append('\n');
    }
}
