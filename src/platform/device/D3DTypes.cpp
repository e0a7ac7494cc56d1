/*
 * Stateless rules for a 3-D device: vertex sizes and counts, matrix products, default states, and
 * checks on locks and texture sizes. Most are pure functions of their arguments; setInitialStates
 * builds on the two default tables to fill a device's state arrays, and surfaceSizeValid relies on
 * formatBytesPerPixel to decide which formats can be made.
 */
#include "platform/device/D3DTypes.h"

#include <algorithm>
#include <cstring>

uint32_t fvfStride(uint32_t fvf)
{
    // The whole value must match, so an unlisted combination of known bits also gives 0. A
    // position is three 4-byte floats, a normal adds 12 bytes and a texture coordinate pair adds
    // 8.
    switch (fvf) {
    case FvfPosition: return 12;
    case FvfPositionNormal: return 24;
    case FvfPositionTexture: return 20;
    default: return 0;
    }
}

uint32_t primitiveVertexCount(D3DPrimitiveType type, uint32_t count)
{
    // Without this, zero primitives in a strip or fan would still count 1 or 2 vertices. Four
    // triangles take 12 vertices as a list but 6 as a strip.
    if (count == 0)
        return 0;
    switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count + 1;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2;
    }
    return 0;
}

Matrix Matrix::identity()
{
    // Matrix starts zeroed, so setting the diagonal is enough.
    Matrix r;
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

// With row vectors, a * b applies a first and then b.
Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

uint32_t floatBits(float f)
{
    uint32_t u;
    // Copies the bit pattern rather than converting the value: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t defaultRenderState(D3DRenderState state)
{
    switch (state) {
    case D3DRS_ZENABLE: return 1; // on with an automatic depth buffer
    case D3DRS_ZWRITEENABLE: return 1;
    case D3DRS_SRCBLEND: return D3DBLEND_ONE;
    case D3DRS_DESTBLEND: return D3DBLEND_ZERO;
    case D3DRS_CULLMODE: return D3DCULL_CCW;
    case D3DRS_ZFUNC: return D3DCMP_LESSEQUAL;
    case D3DRS_ALPHABLENDENABLE: return 0;
    case D3DRS_DITHERENABLE: return 0;
    case D3DRS_LIGHTING: return 1;
    case D3DRS_AMBIENT: return 0;
    case D3DRS_POINTSIZE: return floatBits(1.0f);
    case D3DRS_POINTSIZE_MIN: return floatBits(0.0f);
    case D3DRS_POINTSPRITEENABLE: return 0;
    case D3DRS_POINTSCALEENABLE: return 0;
    case D3DRS_POINTSCALE_A: return floatBits(1.0f);
    case D3DRS_POINTSCALE_B: return floatBits(0.0f);
    case D3DRS_POINTSCALE_C: return floatBits(0.0f);
    case D3DRS_POINTSIZE_MAX: return floatBits(64.0f);
    }
    // Slot numbers that name no state land here when setInitialStates walks the whole array.
    return 0;
}

uint32_t defaultTextureStageState(D3DTextureStageState state)
{
    switch (state) {
    case D3DTSS_COLOROP: return D3DTOP_MODULATE;
    case D3DTSS_ALPHAOP: return D3DTOP_SELECTARG1;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV: return D3DTADDRESS_WRAP;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER: return D3DTEXF_POINT;
    case D3DTSS_MIPFILTER: return D3DTEXF_NONE;
    case D3DTSS_MAXANISOTROPY: return 1;
    }
    return 0;
}

uint32_t formatBytesPerPixel(D3DFormat format)
{
    return (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) ? 4 : 0;
}

bool formatHasAlpha(D3DFormat format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A8R3G3B2 || format == D3DFMT_A1R5G5B5 ||
           format == D3DFMT_A4R4G4B4;
}

// A lock at offset 100 of a 100-byte buffer passes with size 0, covering nothing. With offset 16
// and size 0xFFFFFFF8, a 32-bit sum would wrap to 8 and wrongly fit.
bool bufferLockInside(uint32_t offset, uint32_t size, size_t length)
{
    // In 64 bits: an offset and size that wrap around 32 bits do not fit either.
    return offset <= length && (size == 0 || uint64_t{offset} + size <= length);
}

bool surfaceLockArea(const Rect* rect, uint32_t width, uint32_t height, Rect& area)
{
    Rect r = rect ? *rect : Rect{0, 0, int32_t(width), int32_t(height)};
    // Right and bottom are exclusive, so 64 is valid on a 64-wide surface. Empty rectangles pass,
    // and area stays untouched on failure.
    if (r.left < 0 || r.top < 0 || r.right > int32_t(width) || r.bottom > int32_t(height) || r.width() < 0 ||
        r.height() < 0)
        return false;
    area = r;
    return true;
}

bool surfaceSizeValid(uint32_t width, uint32_t height, D3DFormat format)
{
    return width != 0 && height != 0 && formatBytesPerPixel(format) != 0;
}

uint32_t textureLevelCount(uint32_t width, uint32_t height, uint32_t levels)
{
    uint32_t chain = 1;
    // Halves both sides, holding the shorter at 1 until the longer gets there: 8 x 2, 4 x 1, 2 x
    // 1, 1 x 1 makes 4 levels. A request for 2 stays 2, while 0 or 9 gives 4.
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++chain;
    return levels == 0 || levels > chain ? chain : levels;
}

void setInitialStates(const PresentParameters& params, uint32_t (&renderStates)[RenderStateSlots],
                      uint32_t (&stageStates)[TextureStageSlots])
{
    for (uint32_t s = 0; s < RenderStateSlots; ++s)
        renderStates[s] = defaultRenderState(static_cast<D3DRenderState>(s));
    // Must follow the loop, which has just set this slot to 1.
    if (!params.enableAutoDepthStencil)
        renderStates[D3DRS_ZENABLE] = 0;
    for (uint32_t s = 0; s < TextureStageSlots; ++s)
        stageStates[s] = defaultTextureStageState(static_cast<D3DTextureStageState>(s));
}
