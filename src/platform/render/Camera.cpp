/*
 * Turns camera settings into matrices and converts points between world, viewport and pixel space.
 * The conversions chain through viewport space: world to screen goes world, viewport, pixels, and
 * screen to world runs the same path backwards. pixelRect() feeds aspect(), so the projection and
 * the conversions follow the target's current size. Enabling puts the camera into its engine's
 * RenderScene, from which main() picks and to whose backend Render() hands the drawing.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Platform {

namespace {
// Shared by the cameras of all engines and raised before use, so an order of 0 means never
// enabled.
uint64_t g_enableCounter = 0;
}

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    RenderScene* scene = RenderScene::Current();
    if (!scene) return nullptr;
    Camera* best = nullptr;
    // The lowest enableOrder_ wins, so a camera that is disabled and enabled again falls behind
    // the others.
    for (Camera* c : scene->cameras())
        if (c->gameObject().CompareTag("MainCamera") && (!best || c->enableOrder_ < best->enableOrder_)) best = c;
    return best;
}

void Camera::OnEnable() {
    enableOrder_ = ++g_enableCounter;
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Add(this);
}

void Camera::OnDisable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Remove(this);
}

Vector2 Camera::targetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vector2 size = targetSize();
    // Both edges are clamped before subtracting, so a rectangle reaching off the target is cut,
    // not shifted: x -0.25 with width 0.5 gives 0 to 0.25.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x, std::max(0.0f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale on the camera's object does not change what it sees.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near even for zero or swapped planes, since the
    // projection divides by their difference.
    float nearZ = std::max(nearClipPlane, 1e-4f);
    float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearZ, farZ);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point in the camera's own plane would divide by zero; the returned z is still the
    // unadjusted one.
    float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
    float nx = v.x / (z * t * aspect());
    float ny = v.y / (z * t);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    // Half the view height at depth z is z * t. At 90 degrees t is 1, so viewport (0.5, 1, 5) lies
    // 5 units above the view axis.
    Vector3 v{nx * viewport.z * t * aspect(), ny * viewport.z * t, viewport.z};
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()).MultiplyPoint3x4(v);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearP = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farP = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::Render() {
    RenderScene* s = RenderScene::Of(gameObject().engine());
    if (!s || !s->backend()) return false;
    return s->backend()->RenderCamera(*this);
}

}  // namespace Nabtopia::Platform
