#pragma once

// The process-wide entry to the 3-D device (the Direct3D object): adapter facts, format checks
// and device creation. GlDirect3D answers from OpenGL, FakeDirect3D from its settings.

#include "platform/device/Device.h"

#include <memory>

class Direct3D {
public:
    virtual ~Direct3D();

    virtual HResult getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& identifier) = 0;
    virtual HResult getAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) = 0;
    virtual HResult getDeviceCaps(uint32_t adapter, D3DDevType type, DeviceCaps& caps) = 0;
    virtual HResult checkDeviceFormat(uint32_t adapter, D3DDevType type, D3DFormat adapterFormat, uint32_t usage,
                                      D3DResourceType resourceType, D3DFormat checkFormat) = 0;
    // On success the parameters may have been adjusted (a back-buffer count it cannot have).
    virtual HResult createDevice(uint32_t adapter, D3DDevType type, uint32_t focusWindow, uint32_t behaviourFlags,
                                 PresentParameters& params, std::unique_ptr<Device>& device) = 0;
};
