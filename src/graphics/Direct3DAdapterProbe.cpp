/*
 * Answers questions about the display adapter from one Direct3D object, which create has to obtain
 * from the factory first. The three queries all ask adapter 0, and each returns false and leaves
 * the caller's struct untouched when there is no object or the call fails.
 */
#include "graphics/Direct3DAdapterProbe.h"

Direct3DAdapterProbe::Direct3DAdapterProbe(Direct3DFactory factory) : factory_(std::move(factory)) {}

Direct3DAdapterProbe::~Direct3DAdapterProbe() = default;

bool Direct3DAdapterProbe::create()
{
    // An empty factory is ruled out first, because calling an empty std::function throws.
    if (!direct3D_ && factory_)
        direct3D_ = factory_();
    return direct3D_ != nullptr;
}

bool Direct3DAdapterProbe::identify(AdapterIdentity& identity)
{
    AdapterIdentifier id;
    if (!direct3D_ || failed(direct3D_->getAdapterIdentifier(0, id)))
        return false;
    identity.description = id.description;
    identity.driverName = id.driver;
    // Each 32-bit half packs two version parts, the more significant in its upper 16 bits: a high
    // half of 0x0006000E gives 6 and 14.
    identity.driverVersion[0] = static_cast<uint16_t>(id.driverVersionHigh >> 16);
    identity.driverVersion[1] = static_cast<uint16_t>(id.driverVersionHigh & 0xFFFF);
    identity.driverVersion[2] = static_cast<uint16_t>(id.driverVersionLow >> 16);
    identity.driverVersion[3] = static_cast<uint16_t>(id.driverVersionLow & 0xFFFF);
    return true;
}

bool Direct3DAdapterProbe::displayMode(DisplayModeFacts& mode)
{
    DisplayMode m;
    if (!direct3D_ || failed(direct3D_->getAdapterDisplayMode(0, m)))
        return false;
    mode.width = m.width;
    mode.height = m.height;
    mode.format = static_cast<int32_t>(m.format);
    return true;
}

bool Direct3DAdapterProbe::capabilities(AdapterCapabilities& caps)
{
    DeviceCaps c;
    if (!direct3D_ || failed(direct3D_->getDeviceCaps(0, D3DDEVTYPE_HAL, c)))
        return false;
    caps.maxTextureWidth = static_cast<int32_t>(c.maxTextureWidth);
    caps.maxTextureHeight = static_cast<int32_t>(c.maxTextureHeight);
    caps.hardwareRaster = (c.devCaps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    return true;
}
