#pragma once
// Skies and the image-based ambient light they give. A `Sky` (on the sky templates)
// describes one sky: a gradient or an equirectangular panorama, and the ambient light
// taken from it. `SkyLighting` is the scene's one sky switch: it shows a sky at once
// or blends to another over `blendTime`, and can hide the sky altogether.

#include "platform/Component.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {

class Sky : public Component {
    NAB_COMPONENT(Sky)
public:
    Color topColor{0.45f, 0.62f, 0.85f};
    Color horizonColor{0.80f, 0.85f, 0.90f};
    Color groundColor{0.35f, 0.33f, 0.30f};
    TexturePtr texture;          // panorama; replaces the gradient when set
    float exposure = 1.0f;
    float rotation = 0.0f;       // degrees about y
    // A sky gives about half its brightness as ambient light, so that the sun on top
    // of it does not wash lit colours out (the renderer has no tone mapping).
    float ambientIntensity = 0.5f;

    static void Describe(Fields<Sky>& f);

    // The sky on its own: background and ambient light (averaged from the panorama
    // over the upper, middle and lower bands when there is one).
    SkyState State() const;
};

class SkyLighting : public Component {
    NAB_COMPONENT(SkyLighting)
public:
    Ref<Sky> sky;
    float blendTime = 1.0f;  // seconds of a blend (unscaled time)
    bool skyVisible = true;

    static void Describe(Fields<SkyLighting>& f);
    // The scene's sky-lighting component (the last one enabled), or null.
    static SkyLighting* Instance();

    // Shows this sky now, ending any blend.
    void SetSky(Sky* next);
    // Blends from what is shown now to `next` over blendTime.
    void BlendTo(Sky* next);
    void BlendTo(Sky* next, float seconds);
    // Hides or shows the sky; cameras then clear to their background colour.
    void SetSkyVisible(bool visible);
    bool blending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    // What the cameras get this frame.
    const SkyState& current() const { return current_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Publish();

    SkyState from_;
    bool hasFrom_ = false;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
    SkyState current_;
};

// Mix of two sky states; panoramas are kept as two textures and a blend factor.
SkyState LerpSky(const SkyState& a, const SkyState& b, float t);

}  // namespace Nabtopia::Platform
