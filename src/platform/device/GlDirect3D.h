#pragma once

// The Direct3D object over OpenGL: adapter facts from the GL renderer and the primary screen,
// format checks answered with what the GL device offers (A8R8G8B8 and X8R8G8B8 surfaces,
// 24-bit depth buffers) and devices that present into the platform's windows.

#include "platform/device/Direct3D.h"

#include <functional>
#include <memory>

class QWindow;
class QOpenGLContext;
class QOffscreenSurface;

class GlDirect3D : public Direct3D {
public:
    // Finds the Qt window behind a platform window handle (null for an unknown handle).
    using WindowResolver = std::function<QWindow*(uint32_t window)>;

    explicit GlDirect3D(WindowResolver resolver);
    ~GlDirect3D() override;

    // Whether a GL 3.3 core context could be made at all.
    bool available();
    // The renderer's strings, for the adapter description.
    const char* renderer();
    const char* version();

    HResult getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& identifier) override;
    HResult getAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) override;
    HResult getDeviceCaps(uint32_t adapter, D3DDevType type, DeviceCaps& caps) override;
    HResult checkDeviceFormat(uint32_t adapter, D3DDevType type, D3DFormat adapterFormat, uint32_t usage,
                              D3DResourceType resourceType, D3DFormat checkFormat) override;
    HResult createDevice(uint32_t adapter, D3DDevType type, uint32_t focusWindow, uint32_t behaviourFlags,
                         PresentParameters& params, std::unique_ptr<Device>& device) override;

private:
    void probe();

    WindowResolver resolver_;
    bool probed_ = false;
    bool available_ = false;
    DeviceCaps caps_;
    char renderer_[256] = {};
    char vendor_[256] = {};
    char version_[256] = {};
};
