#pragma once
// A perspective camera. Pixel coordinates are logical screen pixels (or the target's
// pixels when it draws into a render texture) from the bottom-left; viewport
// coordinates run 0..1 over the camera's own rectangle.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/RenderTexture.h"

namespace Nabtopia::Platform {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    NAB_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};      // normalised viewport rectangle
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;         // lower draws first
    int cullingMask = -1;       // layers drawn, one bit per layer
    RenderTexturePtr targetTexture;

    static void Describe(Fields<Camera>& f);

    // The first enabled camera tagged "MainCamera" of the current engine, else null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    // Size of what the camera draws into: the target texture or the logical screen.
    Vector2 targetSize() const;
    // The camera's rectangle in pixels of its target.
    Rect pixelRect() const;
    float aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u); }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // z of the results is the distance in front of the camera, in world units.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws the camera now, into its target. False when there is no renderer.
    bool Render();

    uint64_t enableOrder() const { return enableOrder_; }

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace Nabtopia::Platform
