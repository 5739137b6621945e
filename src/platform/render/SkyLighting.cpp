/*
 * Turns a Sky's settings into a SkyState with three ambient colours, and publishes one such state
 * to the render scene. Sky::State averages a panorama, with the result cached, or derives the
 * ambient light from the gradient. SkyLighting keeps the state it last computed in current_; a
 * blend copies that to from_, and LateUpdate then moves the mix towards the new sky. The setters
 * publish at once, without waiting for LateUpdate.
 */
#include "platform/render/SkyLighting.h"

#include <map>
#include <mutex>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace Nabtopia::Platform {

namespace {

SkyLighting* g_instance = nullptr;

struct BandAverages {
    Color top, middle, bottom;
};

// Solid-angle weighted averages of a panorama's upper, middle and lower thirds: the
// light a surface facing up, sideways or down receives from the sky.
BandAverages AverageBands(const Texture& t) {
    double sum[3][3] = {};
    double weight[3] = {};
    for (int y = 0; y < t.height(); ++y) {
        float v = (y + 0.5f) / t.height();               // 0 bottom .. 1 top
        float lat = (v - 0.5f) * Mathf::PI;              // -90 .. 90 degrees
        // Rows near the poles cover less of the sky sphere than rows near the horizon, so pixels
        // count by the cosine of their latitude.
        double w = std::cos(lat);
        // Band 0 is the top. With six rows, v is about 0.08, 0.25, 0.42, 0.58, 0.75 and 0.92,
        // giving bands 2, 2, 1, 1, 0, 0.
        int band = v > 2.0f / 3 ? 0 : (v > 1.0f / 3 ? 1 : 2);
        for (int x = 0; x < t.width(); ++x) {
            Color32 c = t.GetPixel(x, y);
            sum[band][0] += w * c.r;
            sum[band][1] += w * c.g;
            sum[band][2] += w * c.b;
            weight[band] += w;
        }
    }
    auto avg = [&](int b) {
        // A band can be empty: a picture one row high has v = 0.5 and fills the middle one alone.
        if (weight[b] <= 0) return Color::Black();
        return Color(float(sum[b][0] / weight[b] / 255.0), float(sum[b][1] / weight[b] / 255.0), float(sum[b][2] / weight[b] / 255.0));
    };
    return {avg(0), avg(1), avg(2)};
}

BandAverages CachedBands(const TexturePtr& t) {
    static std::mutex mutex;
    static std::map<const Texture*, std::pair<uint64_t, BandAverages>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(t.get());
    // The version is part of the match, so pixel edits reach the ambient light after Apply() has
    // raised it.
    if (it != cache.end() && it->second.first == t->version()) return it->second.second;
    if (cache.size() > 64) cache.clear();
    BandAverages b = AverageBands(*t);
    cache[t.get()] = {t->version(), b};
    return b;
}

Color Opaque(Color c) {
    c.a = 1;
    return c;
}

}  // namespace

void Sky::Describe(Fields<Sky>& f) {
    f.Field("topColor", &Sky::topColor)
        .Field("horizonColor", &Sky::horizonColor)
        .Field("groundColor", &Sky::groundColor)
        .Field("texture", &Sky::texture)
        .Field("exposure", &Sky::exposure)
        .Field("rotation", &Sky::rotation)
        .Field("ambientIntensity", &Sky::ambientIntensity);
}

SkyState Sky::State() const {
    SkyState s;
    s.visible = true;
    s.topColor = Opaque(topColor);
    s.horizonColor = Opaque(horizonColor);
    s.groundColor = Opaque(groundColor);
    s.texture = texture;
    s.exposure = exposure;
    s.rotation = rotation;
    BandAverages b = texture ? CachedBands(texture)
                             : BandAverages{Color::Lerp(topColor, horizonColor, 0.25f), horizonColor,
                                            Color::Lerp(groundColor, horizonColor, 0.25f)};
    // Exposure counts for a panorama alone: with intensity 0.5 and exposure 2, k is 1 for a
    // panorama and 0.5 for a gradient.
    float k = ambientIntensity * (texture ? exposure : 1.0f);
    s.ambientSky = Opaque(b.top * k);
    s.ambientEquator = Opaque(b.middle * k);
    s.ambientGround = Opaque(b.bottom * k);
    return s;
}

SkyState LerpSky(const SkyState& a, const SkyState& b, float t) {
    t = Mathf::Clamp01(t);
    // At either end the state is returned as given, without the second texture and blend factor
    // that the mix sets below.
    if (t <= 0) return a;
    if (t >= 1) return b;
    SkyState s;
    s.visible = a.visible || b.visible;
    s.topColor = Color::Lerp(a.topColor, b.topColor, t);
    s.horizonColor = Color::Lerp(a.horizonColor, b.horizonColor, t);
    s.groundColor = Color::Lerp(a.groundColor, b.groundColor, t);
    // The shader mixes the two panoramas; a gradient side is drawn as its colours.
    s.texture = a.texture;
    s.blendTexture = b.texture;
    s.blend = t;
    s.exposure = Mathf::Lerp(a.exposure, b.exposure, t);
    s.rotation = Mathf::LerpAngle(a.rotation, b.rotation, t);
    s.ambientSky = Color::Lerp(a.ambientSky, b.ambientSky, t);
    s.ambientEquator = Color::Lerp(a.ambientEquator, b.ambientEquator, t);
    s.ambientGround = Color::Lerp(a.ambientGround, b.ambientGround, t);
    return s;
}

void SkyLighting::Describe(Fields<SkyLighting>& f) {
    f.Field("sky", &SkyLighting::sky).Field("blendTime", &SkyLighting::blendTime).Field("skyVisible", &SkyLighting::skyVisible);
}

SkyLighting* SkyLighting::Instance() { return g_instance; }

void SkyLighting::SetSky(Sky* next) {
    sky = next;
    hasFrom_ = false;
    blendDuration_ = 0;
    blendElapsed_ = 0;
    Publish();
}

void SkyLighting::BlendTo(Sky* next) { BlendTo(next, blendTime); }

void SkyLighting::BlendTo(Sky* next, float seconds) {
    // Saved before Publish overwrites current_.
    from_ = current_;
    hasFrom_ = true;
    sky = next;
    blendDuration_ = std::max(0.0f, seconds);
    blendElapsed_ = 0;
    if (blendDuration_ <= 0) hasFrom_ = false;
    Publish();
}

void SkyLighting::SetSkyVisible(bool visible) {
    skyVisible = visible;
    Publish();
}

void SkyLighting::OnEnable() {
    g_instance = this;
    Publish();
}

void SkyLighting::OnDisable() {
    // A component enabled later may have taken g_instance over; disabling this one must then leave
    // it in place.
    if (g_instance == this) g_instance = nullptr;
    if (auto* s = RenderScene::Of(gameObject().engine())) s->sky = RenderScene::DefaultSky();
}

void SkyLighting::LateUpdate() {
    if (blending()) {
        blendElapsed_ += Time::unscaledDeltaTime();
        if (blendElapsed_ >= blendDuration_) hasFrom_ = false;
    }
    Publish();
}

void SkyLighting::Publish() {
    // Read afresh on each call, so edits to the sky's fields show while it is in use, during a
    // blend too.
    SkyState target = sky ? sky->State() : RenderScene::DefaultSky();
    if (hasFrom_ && blendDuration_ > 0) current_ = LerpSky(from_, target, blendElapsed_ / blendDuration_);
    else current_ = target;
    // Visibility is applied to a copy, so hiding the sky does not disturb a running blend or the
    // state a later one starts from.
    SkyState shown = current_;
    shown.visible = skyVisible && (sky || hasFrom_);
    if (!isActiveAndEnabled()) return;
    if (auto* s = RenderScene::Of(gameObject().engine())) s->sky = shown;
}

}  // namespace Nabtopia::Platform
