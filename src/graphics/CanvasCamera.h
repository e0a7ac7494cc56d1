#pragma once

// The orbit camera of the canvas: an eye that looks at a target within distance limits, the
// matrices the device needs, the motions that mouse and cursor keys drive, and the projection of
// scene points to the screen. It also keeps the canvas's size-derived fields, which the
// projection reads. The canvas (D3DCanvas) is a camera; tests drive the camera on its own.

#include "foundation/Vec3.h"
#include "platform/device/D3DTypes.h"

#include <cstdint>

// keyFlags bits. 0x001, 0x002 and 0x004 belong to the view built on the canvas.
constexpr uint32_t ShiftDown = 0x008;
constexpr uint32_t CtrlDown = 0x010;
constexpr uint32_t AltGrDown = 0x020;
constexpr uint32_t LeftHeld = 0x040;
constexpr uint32_t RightHeld = 0x080;
constexpr uint32_t UpHeld = 0x100;
constexpr uint32_t DownHeld = 0x200;

class CanvasCamera {
public:
    CanvasCamera();
    virtual ~CanvasCamera();

    // Sizes.
    void updateSizes();

    // Camera.
    void getCamera(Vec3& eyeOut, Vec3& targetOut) const;
    void setCamera(const Vec3& newEye, const Vec3& newTarget);
    virtual void updateView();
    bool zoom(float amount, bool fine);
    bool pan(float dx, float dy, float dz, bool fast, bool fine);
    bool orbit(float dx, float dy, bool fine);
    void pitch(float angle);
    bool dragMotion(float dx, float dy, float wheel);
    bool cursorKeyMotion();

    bool projectToNdc(const Vec3& p, float& x, float& y) const;
    void projectToScreen(const Vec3& p, int& x, int& y) const;
    bool projectIfVisible(const Vec3& p, int& x, int& y) const;

    // Size of the canvas window and what follows from it.
    uint32_t clientWidth = 0;
    uint32_t clientHeight = 0;
    int32_t halfWidthPx = 0;
    int32_t halfHeightPx = 0;
    float widthF = 0.0f;
    float heightF = 0.0f;
    float halfWidthF = 0.0f;
    float halfHeightF = 0.0f;
    float aspect = 1.0f;
    float pixelScale = 0.0f;

    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float nearPlane = 0.01f;
    float farPlane = 100.0f;
    Vec3 eye;
    Vec3 target;
    Vec3 upHint{0.0f, 1.0f, 0.0f};
    Vec3 eyeOffset;
    Vec3 backDir;
    Vec3 right;
    Vec3 trueUp;
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    Matrix viewProj = Matrix::identity();
    Matrix billboard = Matrix::identity();
    float yawSpeed = 0.0f;
    float pitchSpeed = 0.0f;
    float zoomSpeed = 0.0f;

    uint32_t keyFlags = 0;
    float frameSeconds = 0.0f;
    float speedCursorKeys = 1.0f; // the setting `speedCursorKeys`, given by the canvas

protected:
    // The owner window's client size, used while the canvas has none; false when unknown.
    virtual bool ownerClientSize(uint32_t& width, uint32_t& height) const;
};
