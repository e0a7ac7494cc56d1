/*
 * Answers adapter and format questions from a single GL probe, and creates devices. The first
 * query that needs GL makes a temporary 3.3 core context, copies its strings and limits into
 * members and lets it go; later calls use those members. If the probe failed, the identifier,
 * caps, format and device calls return D3DERR_NOTAVAILABLE, while the display mode comes from the
 * primary screen alone. createDevice checks the parameters, resolves the window and leaves the
 * rest to GlDevice::create.
 */
#include "platform/device/GlDirect3D.h"

#include "platform/device/GlDevice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstring>

GlDirect3D::GlDirect3D(WindowResolver resolver) : resolver_(std::move(resolver)) {}

GlDirect3D::~GlDirect3D() = default;

void GlDirect3D::probe()
{
    if (probed_)
        return;
    // Set before the attempt, so a failure is not tried again. The application object must exist
    // before the first query, or the answer stays unavailable for the life of this object.
    probed_ = true;
    if (QGuiApplication::instance() == nullptr)
        return;
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    // Declared after the surface, so that it is destroyed first.
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface))
        return;
    QSurfaceFormat got = context.format();
    // The context may have a lower version than the one asked for: 3.2 is refused, while 4.1
    // passes on its major number.
    if (got.majorVersion() < 3 || (got.majorVersion() == 3 && got.minorVersion() < 3)) {
        context.doneCurrent();
        return;
    }
    QOpenGLFunctions* gl = context.functions();
    // The strings belong to GL and the context ends with this function, so they are copied, cut to
    // 255 characters. A null string becomes an empty one.
    auto copy = [&](GLenum name, char* out) {
        const char* s = reinterpret_cast<const char*>(gl->glGetString(name));
        std::snprintf(out, 256, "%s", s ? s : "");
    };
    copy(GL_RENDERER, renderer_);
    copy(GL_VENDOR, vendor_);
    copy(GL_VERSION, version_);
    GLint maxTexture = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    GLfloat range[2] = {1.0f, 1.0f};
    gl->glGetFloatv(0x0B12 /* GL_POINT_SIZE_RANGE */, range);
    caps_.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    caps_.textureCaps = 0; // any size
    caps_.maxTextureWidth = caps_.maxTextureHeight = uint32_t(maxTexture);
    caps_.maxPointSize = range[1];
    caps_.maxAnisotropy = 1;
    if (context.hasExtension("GL_EXT_texture_filter_anisotropic") ||
        context.hasExtension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat a = 1.0f;
        gl->glGetFloatv(0x84FF, &a);
        caps_.maxAnisotropy = uint32_t(a);
    }
    context.doneCurrent();
    // Set last, so the early returns leave it false.
    available_ = maxTexture > 0;
}

bool GlDirect3D::available()
{
    probe();
    return available_;
}

const char* GlDirect3D::renderer()
{
    probe();
    return renderer_;
}

const char* GlDirect3D::version()
{
    probe();
    return version_;
}

HResult GlDirect3D::getAdapterIdentifier(uint32_t adapter, AdapterIdentifier& identifier)
{
    probe();
    if (adapter != 0 || !available_)
        return D3DERR_NOTAVAILABLE;
    identifier = AdapterIdentifier();
    std::snprintf(identifier.description, sizeof identifier.description, "%s", renderer_);
    std::snprintf(identifier.driver, sizeof identifier.driver, "%s", vendor_);
    // "4.5 (Core Profile) Mesa 22.3.6": the numbers of the version string become the four parts.
    unsigned part[4] = {};
    int n = 0;
    for (const char* p = version_; *p && n < 4;) {
        if (*p >= '0' && *p <= '9') {
            unsigned v = 0;
            while (*p >= '0' && *p <= '9')
                v = v * 10 + unsigned(*p++ - '0');
            // Kept to 16 bits so that a large number cannot spill into the neighbouring part:
            // 70000 becomes 4464.
            part[n++] = v & 0xFFFF;
        } else {
            ++p;
        }
    }
    // The example version gives the parts 4, 5, 22 and 3, with the last 6 dropped, so high is
    // 0x00040005 and low is 0x00160003.
    identifier.driverVersionHigh = (part[0] << 16) | part[1];
    identifier.driverVersionLow = (part[2] << 16) | part[3];
    return D3D_OK;
}

HResult GlDirect3D::getAdapterDisplayMode(uint32_t adapter, DisplayMode& mode)
{
    QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (adapter != 0 || screen == nullptr)
        return D3DERR_NOTAVAILABLE;
    // Qt gives the size in device-independent pixels: 1280 by 720 at a ratio of 1.5 is reported as
    // 1920 by 1080.
    QSize size = screen->size() * screen->devicePixelRatio();
    mode.width = uint32_t(size.width());
    mode.height = uint32_t(size.height());
    // Rounds to the nearest whole rate, so 59.94 becomes 60.
    mode.refreshRate = uint32_t(screen->refreshRate() + 0.5);
    int depth = screen->depth();
    mode.format = depth >= 24 ? D3DFMT_X8R8G8B8 : depth == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HResult GlDirect3D::getDeviceCaps(uint32_t adapter, D3DDevType, DeviceCaps& caps)
{
    probe();
    if (adapter != 0 || !available_)
        return D3DERR_NOTAVAILABLE;
    caps = caps_;
    return D3D_OK;
}

HResult GlDirect3D::checkDeviceFormat(uint32_t adapter, D3DDevType, D3DFormat, uint32_t usage,
                                      D3DResourceType, D3DFormat checkFormat)
{
    probe();
    if (adapter != 0 || !available_)
        return D3DERR_NOTAVAILABLE;
    // Depth use accepts just these two formats; for other uses a format passes when its bytes per
    // pixel are not zero. The adapter format and resource type play no part.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return (checkFormat == D3DFMT_D24X8 || checkFormat == D3DFMT_D24S8) ? D3D_OK : D3DERR_NOTAVAILABLE;
    return formatBytesPerPixel(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult GlDirect3D::createDevice(uint32_t adapter, D3DDevType, uint32_t, uint32_t, PresentParameters& params,
                                 std::unique_ptr<Device>& device)
{
    probe();
    if (adapter != 0 || !available_)
        return D3DERR_NOTAVAILABLE;
    if (params.backBufferCount > 2 || params.backBufferWidth == 0 || params.backBufferHeight == 0)
        return D3DERR_INVALIDCALL;
    if (params.enableAutoDepthStencil &&
        failed(checkDeviceFormat(0, D3DDEVTYPE_HAL, params.backBufferFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                 params.autoDepthStencilFormat)))
        return D3DERR_INVALIDCALL;
    // Calling an empty resolver would throw, so it counts as finding no window.
    QWindow* window = resolver_ ? resolver_(params.deviceWindow) : nullptr;
    if (window == nullptr)
        return D3DERR_INVALIDCALL;
    std::unique_ptr<GlDevice> made;
    HResult r = GlDevice::create(window, params, made);
    if (failed(r))
        return r;
    // A count of 0 is taken as one back buffer, and the caller's parameters are told so once
    // creation has succeeded. The device pointer, too, is set only on success.
    if (params.backBufferCount == 0)
        params.backBufferCount = 1;
    device = std::move(made);
    return D3D_OK;
}
