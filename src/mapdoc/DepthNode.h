#pragma once

// DepthNode: the per-view record of everything the viewer sorts by depth and draws (stellar
// objects, volumes, the generated scenery stars). The owning object embeds one; the viewer's
// depth sorter links the nodes, and its scene preparation stores the per-view values here.
// The node never owns its object.

#include <cstdint>

class DocumentObject;

// Display flags (DepthNode::flags). The document classes set Halo, Fake, Rotate, Upline,
// Special and Unplaced; the others belong to the viewer and start clear.
enum DisplayFlag : uint32_t {
    FlagVisible = 0x1,
    FlagInFront = 0x2,
    FlagMarked = 0x4,
    FlagAlwaysLabelled = 0x8,
    FlagHalo = 0x10,
    FlagFake = 0x20,     // decorative: not pickable, not labelled, no crosshair, no upline
    FlagRotate = 0x40,
    FlagUpline = 0x80,
    FlagSpecial = 0x100, // colour-cycling halo
    FlagUnplaced = 0x200,
    FlagLabelledInView = 0x400,
};

// One cached label page slot per display text: its state (0 = not cached) and rectangle.
struct LabelSlot {
    int state = 0;
    int rect[4] = {0, 0, 0, 0};
};

class DepthNode {
public:
    enum Kind : int {
        KindObject = 0, // stellar objects and scenery stars
        KindVolume = 1,
    };

    DepthNode(DocumentObject* nodeOwner, Kind nodeKind) : owner_(nodeOwner), kind_(nodeKind) {}
    DepthNode(const DepthNode&) = delete;
    DepthNode& operator=(const DepthNode&) = delete;

    float depthKey() const { return key; }
    DocumentObject* owner() const { return owner_; }
    Kind kind() const { return kind_; }

    bool hasFlag(uint32_t flag) const { return (flags & flag) != 0; }
    void setFlag(uint32_t flag, bool on)
    {
        if (on)
            flags |= flag;
        else
            flags &= ~flag;
    }

    // The viewer's depth sorter: parent and two children.
    DepthNode* parent = nullptr;
    DepthNode* child[2] = {nullptr, nullptr};
    uint32_t flags = 0;
    float key = 0.0f;
    // Per-view values of the scene preparation.
    float screenX = 0.0f;
    float screenY = 0.0f;
    float drawnSize = 0.0f;
    float pixelRadius = 0.0f;
    LabelSlot labels[2];

private:
    DocumentObject* owner_;
    Kind kind_;
};
