/*
 * Photographs one item at a time with a fixed sky, two lights and a camera that the constructor
 * sets up once. Shoot places a copy of the template at the origin, lets the caller adjust it, has
 * Aim fit the camera to its bounds, and captures it over black and over white. Matte then turns
 * the two captures into one picture with alpha. The copy is destroyed before the next shot, since
 * all shots share the same scene.
 */
#include "Studio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Picture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkyLighting.h"

namespace Iconrender {

using namespace Nabtopia::Platform;

namespace {

constexpr float kFieldOfView = 22.0f;  // narrow, so the items keep their proportions
constexpr float kYaw = 24.0f;           // degrees left of straight ahead
constexpr float kPitch = 16.0f;         // degrees above
constexpr float kFill = 0.8f;           // share of the frame the bounds may take

Light* AddLight(const char* name, Vector3 direction, float intensity) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetRotation(Quaternion::LookRotation(direction.Normalized()));
    auto* light = go->AddComponent<Light>();
    light->intensity = intensity;
    light->shadows = LightShadows::None;
    return light;
}

}  // namespace

Studio::Studio(Graphics& graphics, int pictureSize) : graphics_(graphics) {
    GameObject* skyObject = GameObject::Create("Sky");
    auto* sky = skyObject->AddComponent<Sky>();
    sky->topColor = Color(0.92f, 0.95f, 1.0f);
    sky->horizonColor = Color(1.0f, 0.98f, 0.95f);
    sky->groundColor = Color(0.75f, 0.72f, 0.70f);
    sky->ambientIntensity = 0.62f;
    auto* lighting = skyObject->AddComponent<SkyLighting>();
    lighting->SetSky(sky);
    // The sky should only light the item; drawn behind it, it would hide the solid background that
    // Matte compares.
    lighting->SetSkyVisible(false);
    // Key light from the upper left in front, fill from the right.
    AddLight("Key", {0.45f, -0.75f, 0.5f}, 0.85f);
    AddLight("Fill", {-0.7f, -0.15f, 0.45f}, 0.3f);

    GameObject* cameraObject = GameObject::Create("IconCamera");
    camera_ = cameraObject->AddComponent<Camera>();
    camera_->fieldOfView = kFieldOfView;
    camera_->nearClipPlane = 0.01f;
    camera_->farClipPlane = 100.0f;
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->targetTexture = std::make_shared<RenderTexture>(pictureSize, pictureSize, 24);
    camera_->SetEnabled(false);  // drawn on request only
}

void Studio::Aim(const GameObject& item) {
    Bounds box;
    bool any = false;
    for (Renderer* r : item.GetComponentsInChildren<Renderer>()) {
        Bounds b;
        // Renderers without bounds are skipped, and the first box found replaces the default one,
        // so the origin is not pulled into the union by accident.
        if (!r->GetWorldBounds(b)) continue;
        if (!any) box = b, any = true;
        else box = {Vector3::Min(box.min, b.min), Vector3::Max(box.max, b.max)};
    }
    if (!any) throw std::runtime_error("\"" + item.name() + "\" draws nothing");
    const float yaw = kYaw * 3.14159265f / 180, pitch = kPitch * 3.14159265f / 180;
    // The camera looks at the front (-z) of the item.
    Vector3 out{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    Vector3 forward = out * -1.0f;
    Vector3 right = Vector3::Cross(Vector3::Up(), forward).Normalized();
    Vector3 up = Vector3::Cross(forward, right);
    Vector3 centre = box.center();
    // The nearest distance at which every corner of the bounds lies inside the frame.
    float t = std::tan(kFieldOfView * 0.5f * 3.14159265f / 180) * kFill;
    float distance = 0;
    for (int k = 0; k < 8; ++k) {
        Vector3 corner{k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z};
        Vector3 v = corner - centre;
        float x = std::abs(Vector3::Dot(v, right)), y = std::abs(Vector3::Dot(v, up)), z = Vector3::Dot(v, forward);
        // A corner fits when x <= t * (distance + z), so distance must be at least x / t - z. A
        // corner 0.5 to the side and 0.5 nearer than the centre (z = -0.5) needs about 3.7.
        distance = std::max({distance, x / t - z, y / t - z});
    }
    camera_->transform().SetPosition(centre + out * distance);
    camera_->transform().LookAt(centre);
}

TexturePtr Studio::Shoot(const GameObject& itemTemplate, const std::function<void(GameObject&)>& prepare) {
    GameObject* item = Instantiate(itemTemplate, Vector3::Zero(), Quaternion::Identity(), nullptr);
    // Runs before Aim, so changes made here to the item's shape count in the framing.
    if (prepare) prepare(*item);
    TexturePtr overBlack, overWhite;
    try {
        Aim(*item);
        // Nothing but the background may change between the two captures, as Matte reads every
        // difference as transparency.
        camera_->backgroundColor = Color(0, 0, 0, 1);
        overBlack = graphics_.CaptureCamera(*camera_);
        camera_->backgroundColor = Color(1, 1, 1, 1);
        overWhite = graphics_.CaptureCamera(*camera_);
    } catch (...) {
        Engine::Require().DestroyImmediate(item);
        throw;
    }
    // Destroyed at once and before the null check, so a failed capture leaves no copy behind
    // either.
    Engine::Require().DestroyImmediate(item);
    if (!overBlack || !overWhite) throw std::runtime_error("the renderer drew nothing for \"" + itemTemplate.name() + "\"");
    return Matte(*overBlack, *overWhite);
}

}  // namespace Iconrender
