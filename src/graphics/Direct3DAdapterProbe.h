#pragma once

// The display adapter's facts taken from the 3-D device's Direct3D object: the renderer as the
// description, the driver and its version, the desktop mode and the largest texture. The object
// is made by the factory on the first `create`; a factory that cannot make one (no GL 3.3
// context to be had) is asked again next time.

#include "platform/device/Direct3D.h"
#include "graphics/AdapterProbe.h"

#include <functional>
#include <memory>

using Direct3DFactory = std::function<std::unique_ptr<Direct3D>()>;

class Direct3DAdapterProbe final : public AdapterProbe {
public:
    explicit Direct3DAdapterProbe(Direct3DFactory factory);
    ~Direct3DAdapterProbe() override;

    bool create() override;
    bool identify(AdapterIdentity& identity) override;
    bool displayMode(DisplayModeFacts& mode) override;
    bool capabilities(AdapterCapabilities& caps) override;

    // The object once made, else null.
    Direct3D* direct3D() const { return direct3D_.get(); }

private:
    Direct3DFactory factory_;
    std::unique_ptr<Direct3D> direct3D_;
};
