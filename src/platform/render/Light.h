#pragma once
// Lights: one directional light may cast shadows (a shadow map over the shadow
// casters); point lights add light without shadows. Up to four of each kind count.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Nabtopia::Platform {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    NAB_COMPONENT(Light)
public:
    LightType lightType = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1.0f;
    float shadowBias = 0.002f;
    int cullingMask = -1;

    static void Describe(Fields<Light>& f);
    void OnEnable() override;
    void OnDisable() override;
};

// Casts a soft round shadow along its forward axis onto what lies below it within
// [nearClipPlane, farClipPlane] (the claw's blob shadow). Orthographic, so the blob
// keeps its size whatever the height; `ignoreLayers` are left untouched.
class Projector : public Component {
    NAB_COMPONENT(Projector)
public:
    float nearClipPlane = 0.0f;
    float farClipPlane = 3.0f;
    float orthographicSize = 0.1f;  // radius of the blob
    float aspectRatio = 1.0f;
    Color color{0, 0, 0, 0.55f};    // rgb: shadow tint, a: strength at the centre
    float softness = 0.6f;          // 0 hard edge .. 1 fades from the centre
    int ignoreLayers = 0;

    static void Describe(Fields<Projector>& f);
    void OnEnable() override;
    void OnDisable() override;

    // How strongly a surface point is darkened (0..1), as the shader computes it.
    float ShadowAt(const Vector3& worldPoint, const Vector3& worldNormal) const;
    Matrix4x4 worldToProjectorMatrix() const;
};

}  // namespace Nabtopia::Platform
