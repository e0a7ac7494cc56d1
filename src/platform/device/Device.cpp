/*
 * Anchors the destructors of the abstract device interfaces and carries out the failure report.
 */
#include "platform/device/Device.h"
#include "platform/device/Direct3D.h"
#include "platform/device/Font.h"

#include <cstdio>
#include <cstdlib>

VertexBuffer::~VertexBuffer() = default;
IndexBuffer::~IndexBuffer() = default;
Surface::~Surface() = default;
Texture::~Texture() = default;
Sprite::~Sprite() = default;
Device::~Device() = default;

void Device::reportFailure(const char* message)
{
    if (failureHandler_) {
        failureHandler_(message);
        // A handler that returns gives control back to the caller; the abort below is not reached.
        return;
    }
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}
Direct3D::~Direct3D() = default;
Font::~Font() = default;
