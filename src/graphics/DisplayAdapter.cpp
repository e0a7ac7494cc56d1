/*
 * Gathers the adapter's facts from a probe and turns them into display text and limits. The first
 * call of adapter runs initAdapter, which creates the probe, points direct3d at it and then asks
 * for identity, display mode and capabilities in turn. A failed identity only changes the
 * description, while an unreadable display mode or a reported lack of hardware rasterization
 * clears usable. direct3d borrows the object that probe_ owns, so release drops both together.
 */
#include "graphics/DisplayAdapter.h"

#include "foundation/NumberFormat.h"

void appendFormatName(Text& t, int32_t format)
{
    switch (format) {
    case DisplayFormatR8G8B8: t.append("24 Bit (R8G8B8)"); return;
    case DisplayFormatX8R8G8B8: t.append("24 (32) Bit (X8R8G8B8)"); return;
    case DisplayFormatR5G6B5: t.append("16 Bit (R5G6B5)"); return;
    case DisplayFormatX1R5G5B5: t.append("15 (16) Bit (X1R5G6B6)"); return;
    case DisplayFormatR3G3B2: t.append("8 Bit (R3G3B2)"); return;
    case DisplayFormatX4R4G4B4: t.append("12 (16) Bit (X4R4G4B4)"); return;
    default:
        t.append("format ");
        appendInt(t, format);
        return;
    }
}

DisplayAdapter::DisplayAdapter(std::unique_ptr<AdapterProbe> probe) : probe_(std::move(probe)) {}

void DisplayAdapter::setProbe(std::unique_ptr<AdapterProbe> probe)
{
    release();
    probe_ = std::move(probe);
}

AdapterProbe* DisplayAdapter::adapter()
{
    // Tests the pointer and not usable, so an adapter that was created but found unusable is still
    // returned.
    if (direct3d == nullptr)
        initAdapter();
    return direct3d;
}

bool DisplayAdapter::initAdapter()
{
    if (usable)
        return true;
    if (direct3d != nullptr)
        return false;
    if (!probe_ || !probe_->create())
        return false;
    direct3d = probe_.get();
    usable = true;

    AdapterIdentity identity;
    if (direct3d->identify(identity)) {
        description = identity.description;
        driver = identity.driverName;
        driver.append(", Version ");
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                driver.append('.');
            appendUnsigned(driver, identity.driverVersion[i]);
        }
    } else {
        description = "<Karte nicht identifiziert, GetAdapterIdentifier schlug fehl>";
    }

    DisplayModeFacts mode;
    if (direct3d->displayMode(mode)) {
        modeWidth = mode.width;
        modeHeight = mode.height;
        modeFormat = mode.format;
        modeText.clear();
        appendUnsigned(modeText, modeWidth);
        modeText.append(" \xD7 ");
        appendUnsigned(modeText, modeHeight);
        modeText.append(", ");
        appendFormatName(modeText, modeFormat);
    } else {
        // The capabilities are still read after this, so maxTextureSize is filled even when the
        // mode is unknown.
        modeWidth = modeHeight = 0;
        modeFormat = 0;
        modeText.clear();
        usable = false;
    }

    AdapterCapabilities caps;
    if (!direct3d->capabilities(caps)) {
        // Failed capabilities do not change the verdict so far: a limit of 256 and hardware
        // rasterization are assumed.
        maxTextureSize = 256;
        hardwareRaster = true;
        return usable;
    }
    // The smaller limit holds for both sides of a texture: 4096 by 2048 gives 2048.
    maxTextureSize = caps.maxTextureWidth < caps.maxTextureHeight ? caps.maxTextureWidth : caps.maxTextureHeight;
    hardwareRaster = caps.hardwareRaster;
    if (!hardwareRaster)
        usable = false;
    return usable;
}

void DisplayAdapter::release()
{
    // Cleared together with the probe so that it does not dangle; clearFacts also resets usable,
    // which lets initAdapter run in full for a later probe.
    direct3d = nullptr;
    probe_.reset();
    clearFacts();
}

void DisplayAdapter::clearFacts()
{
    description.clear();
    driver.clear();
    modeWidth = modeHeight = 0;
    modeFormat = 0;
    modeText.clear();
    maxTextureSize = 0;
    hardwareRaster = false;
    usable = false;
}
