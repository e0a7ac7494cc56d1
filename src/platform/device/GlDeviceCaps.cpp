/*
 * Reads GL's limits into the device state, from which getDeviceCaps answers without calling GL.
 */
#include "platform/device/GlDevice.h"

#include "platform/device/GlDeviceState.h"

namespace {

constexpr GLenum MaxAnisotropyLimit = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY

} // namespace

void GlDeviceState::readLimits()
{
    GLfloat range[2] = {1.0f, 1.0f};
    gl->glGetFloatv(GL_POINT_SIZE_RANGE, range);
    maxPointSize = range[1];
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    anisotropy = context->hasExtension("GL_EXT_texture_filter_anisotropic") ||
                 context->hasExtension("GL_ARB_texture_filter_anisotropic");
    // Without either extension GL does not know this enum, so the query is skipped and
    // maxAnisotropy keeps its earlier value.
    if (anisotropy)
        gl->glGetFloatv(MaxAnisotropyLimit, &maxAnisotropy);
}

HResult GlDevice::getDeviceCaps(DeviceCaps& caps) const
{
    const GlDeviceState& s = *s_;
    // Starts from defaults, so nothing the caller left in the structure survives.
    caps = DeviceCaps();
    caps.devCaps = D3DDEVCAPS_HWRASTERIZATION;
    caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(s.maxTextureSize);
    caps.maxAnisotropy = uint32_t(s.maxAnisotropy);
    caps.maxPointSize = s.maxPointSize;
    return D3D_OK;
}
