/*
 * Light and Projector components enter the engine's render scene when enabled and leave it when
 * disabled. Projector also computes on the CPU how strongly it darkens a given surface point,
 * working in its own space through worldToProjectorMatrix.
 */
#include "platform/render/Light.h"

#include "platform/GameObject.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {

void Light::Describe(Fields<Light>& f) {
    f.Field("lightType", &Light::lightType)  // "type" names the component in data files
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("cullingMask", &Light::cullingMask);
}

// Without a render scene this does nothing. OnDisable has to mirror it, because the scene is
// handed a raw pointer to this component.
void Light::OnEnable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Add(this);
}
void Light::OnDisable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Remove(this);
}

void Projector::Describe(Fields<Projector>& f) {
    f.Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("color", &Projector::color)
        .Field("softness", &Projector::softness)
        .Field("ignoreLayers", &Projector::ignoreLayers);
}

void Projector::OnEnable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Add(this);
}
void Projector::OnDisable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Remove(this);
}

// Unit scale is used in place of the object's own, so clip distances and sizes stay in world
// units.
Matrix4x4 Projector::worldToProjectorMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One()).Inverse();
}

// Returns 0 for no shadow up to 1 for full. The facing factor is already 1 when the normal's dot
// product with forward is -0.25 or lower. ignoreLayers plays no part here.
float Projector::ShadowAt(const Vector3& worldPoint, const Vector3& worldNormal) const {
    // Keep in step with the fragment shader's projector term.
    Vector3 p = worldToProjectorMatrix().MultiplyPoint3x4(worldPoint);
    if (p.z < nearClipPlane || p.z > farClipPlane) return 0.0f;
    float size = std::max(orthographicSize, 1e-4f);
    // r is 1 on the rim of an ellipse: with size 2 and aspect 1.5, the point x = 3, y = 0 gives 3
    // / 3 = 1.
    float r = Vector2{p.x / (size * std::max(aspectRatio, 1e-4f)), p.y / size}.Magnitude();
    float inner = 1.0f - Mathf::Clamp01(softness);
    // With softness 0.5, inner is 0.5, so r = 0.875 gives 0.25, which the smoothing below turns
    // into about 0.16. The lower bound on the divisor covers softness 0.
    float edge = r <= inner ? 1.0f : 1.0f - Mathf::Clamp01((r - inner) / std::max(1.0f - inner, 1e-4f));
    edge = edge * edge * (3 - 2 * edge);
    // Only surfaces that face the projector; fade out near the far end.
    float facing = Mathf::Clamp01(-Vector3::Dot(worldNormal, transform().forward()) * 4.0f);
    // Falls linearly from 1 at the near plane to 0.5 at the far plane; beyond that the range test
    // above returns 0.
    float fade = 1.0f - Mathf::Clamp01((p.z - nearClipPlane) / std::max(farClipPlane - nearClipPlane, 1e-4f)) * 0.5f;
    return Mathf::Clamp01(color.a * edge * facing * fade);
}

}  // namespace Nabtopia::Platform
