#include "platform/device/Device.h"
#include "platform/device/Direct3D.h"
#include "platform/device/Font.h"

VertexBuffer::~VertexBuffer() = default;
IndexBuffer::~IndexBuffer() = default;
Surface::~Surface() = default;
Texture::~Texture() = default;
Sprite::~Sprite() = default;
Device::~Device() = default;
Direct3D::~Direct3D() = default;
Font::~Font() = default;
