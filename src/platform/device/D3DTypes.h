#pragma once

// The vocabulary of the 3-D device: result codes, formats, render and texture-stage states,
// matrices, light, material and present parameters, with the numbers the logic was written
// against. Only what the program uses is here.

#include <cstddef>
#include <cstdint>

using HResult = int32_t;

constexpr HResult D3D_OK = 0;
constexpr HResult E_FAIL = static_cast<HResult>(0x80004005u);
constexpr HResult E_OUTOFMEMORY = static_cast<HResult>(0x8007000Eu);
constexpr HResult D3DERR_WRONGTEXTUREFORMAT = static_cast<HResult>(0x88760818u);
constexpr HResult D3DERR_OUTOFVIDEOMEMORY = static_cast<HResult>(0x8876017Cu);
constexpr HResult D3DERR_TOOMANYOPERATIONS = static_cast<HResult>(0x8876081Du);
constexpr HResult D3DERR_DRIVERINTERNALERROR = static_cast<HResult>(0x88760827u);
constexpr HResult D3DERR_NOTFOUND = static_cast<HResult>(0x88760866u);
constexpr HResult D3DERR_DEVICELOST = static_cast<HResult>(0x88760868u);
constexpr HResult D3DERR_DEVICENOTRESET = static_cast<HResult>(0x88760869u);
constexpr HResult D3DERR_NOTAVAILABLE = static_cast<HResult>(0x8876086Au);
constexpr HResult D3DERR_INVALIDDEVICE = static_cast<HResult>(0x8876086Bu);
constexpr HResult D3DERR_INVALIDCALL = static_cast<HResult>(0x8876086Cu);
constexpr HResult D3DERR_DRIVERINVALIDCALL = static_cast<HResult>(0x8876086Du);

inline bool succeeded(HResult r) { return r >= 0; }
inline bool failed(HResult r) { return r < 0; }

// Surface and buffer formats (D3DFORMAT numbers).
enum D3DFormat : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_INDEX16 = 101,
};

enum D3DResourceType : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DPool : uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

// Usage bits.
constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t D3DUSAGE_WRITEONLY = 0x8;
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;

// Lock flags.
constexpr uint32_t D3DLOCK_READONLY = 0x10;

// Flexible vertex formats: the three the program draws with.
constexpr uint32_t D3DFVF_XYZ = 0x002;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t FvfPosition = D3DFVF_XYZ;                         // 12 bytes
constexpr uint32_t FvfPositionNormal = D3DFVF_XYZ | D3DFVF_NORMAL;   // 24 bytes
constexpr uint32_t FvfPositionTexture = D3DFVF_XYZ | D3DFVF_TEX1;    // 20 bytes
// Stride of a format, 0 for a format the device does not know.
uint32_t fvfStride(uint32_t fvf);

enum D3DPrimitiveType : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};
// Vertices used by `count` primitives of a type.
uint32_t primitiveVertexCount(D3DPrimitiveType type, uint32_t count);

// Clear flags.
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

enum D3DTransformType : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

// Render states. Boolean states take 0 or 1; float states take the bits of the float.
enum D3DRenderState : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_DITHERENABLE = 26,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_POINTSIZE = 154,
    D3DRS_POINTSIZE_MIN = 155,
    D3DRS_POINTSPRITEENABLE = 156,
    D3DRS_POINTSCALEENABLE = 157,
    D3DRS_POINTSCALE_A = 158,
    D3DRS_POINTSCALE_B = 159,
    D3DRS_POINTSCALE_C = 160,
    D3DRS_POINTSIZE_MAX = 166,
};
constexpr uint32_t RenderStateSlots = 167;

enum D3DBlend : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};

enum D3DCull : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DCmpFunc : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Texture-stage states of stage 0.
enum D3DTextureStageState : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MAXANISOTROPY = 21,
};
constexpr uint32_t TextureStageSlots = 22;

enum D3DTextureOp : uint32_t { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_MODULATE = 4 };
enum D3DTextureAddress : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
enum D3DTextureFilter : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

enum D3DLightType : uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct ColourValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const ColourValue&) const = default;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const Vector3&) const = default;
};

// Row-vector convention: a point p becomes p * M, the translation is the fourth row.
struct Matrix {
    float m[4][4] = {};
    bool operator==(const Matrix&) const = default;
    static Matrix identity();
};
Matrix operator*(const Matrix& a, const Matrix& b);

struct Light {
    D3DLightType type = D3DLIGHT_DIRECTIONAL;
    ColourValue diffuse;
    ColourValue specular;
    ColourValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
    bool operator==(const Light&) const = default;
};

struct Material {
    ColourValue diffuse;
    ColourValue ambient;
    ColourValue specular;
    ColourValue emissive;
    float power = 0.0f;
    bool operator==(const Material&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

enum D3DSwapEffect : uint32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };
enum D3DMultiSample : uint32_t { D3DMULTISAMPLE_NONE = 0 };
constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t D3DPRESENT_INTERVAL_ONE = 1;
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    D3DFormat backBufferFormat = D3DFMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    D3DMultiSample multiSampleType = D3DMULTISAMPLE_NONE;
    D3DSwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    uint32_t deviceWindow = 0; // the platform's window handle the device presents into
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    D3DFormat autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    uint32_t fullScreenPresentationInterval = 0;
    bool operator==(const PresentParameters&) const = default;
};

struct SurfaceDesc {
    D3DFormat format = D3DFMT_UNKNOWN;
    D3DResourceType type = D3DRTYPE_SURFACE;
    uint32_t usage = 0;
    D3DPool pool = D3DPOOL_DEFAULT;
    uint32_t size = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    D3DFormat format = D3DFMT_UNKNOWN;
};

enum D3DDevType : uint32_t { D3DDEVTYPE_HAL = 1 };

// Device-creation behaviour flags.
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// The capabilities the program reads.
constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
constexpr uint32_t D3DPTEXTURECAPS_POW2 = 0x2;
struct DeviceCaps {
    uint32_t devCaps = 0;
    uint32_t textureCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxAnisotropy = 1;
    float maxPointSize = 1.0f;
};

struct AdapterIdentifier {
    char driver[512] = {};
    char description[512] = {};
    uint32_t driverVersionHigh = 0;
    uint32_t driverVersionLow = 0;
};

// Float render states travel as the bits of the float.
uint32_t floatBits(float f);
float bitsFloat(uint32_t bits);

// Defaults of a new device.
uint32_t defaultRenderState(D3DRenderState state);
uint32_t defaultTextureStageState(D3DTextureStageState state);

// Bytes per pixel of the texture formats the device holds (4), 0 for others.
uint32_t formatBytesPerPixel(D3DFormat format);
bool formatHasAlpha(D3DFormat format);

// Checks and start-up states both devices share, so that the fake refuses and keeps exactly
// what the GL device does.

// A buffer lock of `size` bytes from `offset` (size 0: up to the end) lies within `length` bytes.
bool bufferLockInside(uint32_t offset, uint32_t size, size_t length);
// The part of a width x height surface a lock covers (all of it when `rect` is null); false when
// that lies outside the surface or is inverted.
bool surfaceLockArea(const Rect* rect, uint32_t width, uint32_t height, Rect& area);
// A texture or render target of this size and format can be made (size limits aside).
bool surfaceSizeValid(uint32_t width, uint32_t height, D3DFormat format);
// The levels a texture gets: `levels`, or the full chain down to 1 x 1 when `levels` is 0 or
// more than the chain has.
uint32_t textureLevelCount(uint32_t width, uint32_t height, uint32_t levels);
// The render and texture-stage states of a new device; without an automatic depth buffer the
// depth test starts off.
void setInitialStates(const PresentParameters& params, uint32_t (&renderStates)[RenderStateSlots],
                      uint32_t (&stageStates)[TextureStageSlots]);
