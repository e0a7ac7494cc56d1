#pragma once

// Maps from document text for the viewer's tests, and a camera of a given window size.

#include "config/Settings.h"
#include "graphics/CanvasCamera.h"
#include "mapdoc/MapDocument.h"
#include "xml/XmlReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<MapDocument> mapFromText(const std::string& document, std::string* messagesOut = nullptr)
{
    XmlStringReader reader(document.c_str());
    std::unique_ptr<XmlNode> node = reader.readNode();
    EXPECT_TRUE(node != nullptr && node->isElement()) << document;
    if (node == nullptr || !node->isElement())
        return nullptr;
    Text messages;
    auto map = std::make_unique<MapDocument>(static_cast<XmlElement&>(*node), messages, Settings());
    if (messagesOut)
        *messagesOut = messages.c_str();
    EXPECT_TRUE(map->valid) << messages.c_str();
    return map;
}

inline std::string systemElement(const std::string& name, const std::string& position, const std::string& extra = "")
{
    return "<system name=\"" + name + "\" position=\"" + position + "\" " + extra + "/>";
}

// A camera of w x h pixels looking from `eye` at `target`, with fixed planes.
inline void placeCamera(CanvasCamera& camera, uint32_t w, uint32_t h, const Vec3& eye, const Vec3& target)
{
    camera.clientWidth = w;
    camera.clientHeight = h;
    camera.updateSizes();
    camera.nearPlane = 0.01f;
    camera.farPlane = 100.0f;
    camera.setCamera(eye, target);
}
