/*
 * Throws an object's children outwards as a burst. Awake records each child's resting pose,
 * OnEnable draws new velocities and axes and sets the pieces at their start, and Update advances
 * the age until duration is reached. Pose works from the resting values and the elapsed time, not
 * from the previous frame, so replays do not drift.
 */
#include "platform/anim/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/anim/Ease.h"

namespace Nabtopia::Platform {

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Field("duration", &ParticleBurst::duration)
        .Field("speedMin", &ParticleBurst::speedMin)
        .Field("speedMax", &ParticleBurst::speedMax)
        .Field("upward", &ParticleBurst::upward)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("planar", &ParticleBurst::planar)
        .Field("startScale", &ParticleBurst::startScale)
        .Field("endScale", &ParticleBurst::endScale)
        .Field("spin", &ParticleBurst::spin);
}

void ParticleBurst::Awake() {
    pieces_.clear();
    for (const auto& child : gameObject().children()) {
        Transform& t = child->transform();
        Vector3 origin = t.localPosition();
        // Must be the same property that Pose writes: anchored position for interface pieces,
        // local position for the rest.
        if (auto* rt = child->rectTransform()) origin = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
        pieces_.push_back({&t, origin, t.localScale(), t.localRotation(), {}, Vector3::Forward()});
    }
}

void ParticleBurst::OnEnable() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> speed(std::min(speedMin, speedMax), std::max(speedMin, speedMax));
    for (Piece& p : pieces_) {
        // A direction drawn evenly over the circle or the sphere.
        Vector3 dir;
        // Points outside the unit circle or sphere are redrawn, since the corners of the square or
        // cube would favour diagonals. Points too near zero are redrawn because they normalize
        // poorly.
        do {
            dir = {unit(random_), unit(random_), planar ? 0.0f : unit(random_)};
        } while (dir.SqrMagnitude() < 1e-4f || dir.SqrMagnitude() > 1.0f);
        p.velocity = dir.Normalized() * speed(random_) + Vector3{0, upward, 0};
        Vector3 axis{unit(random_), unit(random_), unit(random_)};
        p.axis = planar || axis.SqrMagnitude() < 1e-4f ? Vector3::Forward() : axis.Normalized();
    }
    age_ = 0.0f;
    playing_ = !pieces_.empty();
    for (Piece& p : pieces_) Pose(p, 0.0f);
}

void ParticleBurst::Update() {
    if (!playing_) return;
    age_ += Time::deltaTime();
    // Held at duration so that the last pose lands exactly on endScale even when a frame
    // overshoots.
    float t = std::min(age_, std::max(duration, 0.0f));
    for (Piece& p : pieces_) Pose(p, t);
    if (age_ >= duration) playing_ = false;
}

void ParticleBurst::Pose(Piece& p, float t) const {
    float u = duration > 0.0f ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    Vector3 pos = p.origin + p.velocity * t + Vector3{0, -0.5f * gravity * t * t, 0};
    // With duration 0.8 and t = 0.4, u is 0.5 and eases to 0.25, so a scale going from 1 to 0
    // stands at 0.75.
    float s = startScale + (endScale - startScale) * EaseValue(Ease::InQuad, u);
    if (auto* rt = p.transform->gameObject().rectTransform()) rt->SetAnchoredPosition({pos.x, pos.y});
    else p.transform->SetLocalPosition(pos);
    p.transform->SetLocalScale(p.scale * s);
    if (spin != 0.0f) p.transform->SetLocalRotation(p.rotation * Quaternion::AngleAxis(spin * t, p.axis));
}

}  // namespace Nabtopia::Platform
