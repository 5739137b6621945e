#pragma once
// Tweens: every interface motion and fade, and value tweens whose update callbacks drive
// anything else. Tweens advance once per frame in the frame phase, just before the frame
// routines, by the scaled frame time (SetIgnoreTimeScale for the unscaled clock).
//
//   Tweens::MoveLocalX(page, 0.0f, 0.35f).SetEase(Ease::OutQuint);
//   int id = Tweens::Value(owner, 0.3f, 2.0f, 0.2f)
//                .SetEase(Ease::InOutSine).SetLoopPingPong()
//                .OnUpdate([this](float v) { SetEmission(v); });
//
// Each tween belongs to a scene object (the transform's object, the alpha or colour
// target's object, the value tween's owner): Cancel(object) and IsTweening(object) go by
// it. A tween whose object or target component is destroyed stops silently: neither its
// update nor its completion callback runs again. Tweens towards a target value take
// their start value from the target when they begin (after the delay) unless From sets
// it. A tween started before the frame phase (in Update, a fixed step) advances in that
// same frame; one started by a frame routine or a tween callback from the next frame.
// The last update sets the target value exactly (an Euler tween the angles as given); a
// duration of zero, below zero or NaN sets it at the first update.
//
// Loops: SetLoopRestart(n) plays n times from the start (ends at the target);
// SetLoopPingPong(n) makes n round trips there and back (ends where it started); a
// negative count loops without end. Completion callbacks run once, after the last loop,
// never for a cancelled tween.
//
// With Ease::Punch the value kicks to the target and settles back at the start. Moves of
// an interface rectangle's (local or world) position carry its anchored position along,
// so that the next layout keeps them.
//
// Alpha and colour targets: the interface toolkit's CanvasGroup and CanvasRenderer
// implement AlphaTarget, its graphics ColorTarget. They are components, so the tween
// watches the component itself for liveness and belongs to its object; a target that is
// not a component can only be cancelled by id (or all at once) and must outlive its
// tweens.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Ease.h"

namespace Nabtopia::Platform {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color color() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

class TweenEngine;
struct Tween;

// Chained set-up of a tween just created. Keeps only the id: used on a tween that has
// ended, every setter does nothing.
template <class V>
class TweenBuilder {
public:
    TweenBuilder(TweenEngine* engine, int id) : engine_(engine), id_(id) {}

    int id() const { return id_; }
    operator int() const { return id_; }  // tween ids are kept in int fields

    TweenBuilder& SetEase(Ease ease);
    TweenBuilder& SetEase(const AnimationCurve& curve);  // the curve is copied
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& SetLoopRestart(int count = -1);
    TweenBuilder& SetLoopPingPong(int count = -1);
    TweenBuilder& SetIgnoreTimeScale(bool ignore = true);
    // Start value instead of the target's value when the tween begins.
    TweenBuilder& From(const V& value);
    // Called after each update with the tweened value.
    TweenBuilder& OnUpdate(std::function<void(V)> callback);
    TweenBuilder& OnComplete(std::function<void()> callback);

private:
    Tween* Get() const;
    TweenEngine* engine_;
    int id_;
};

// The per-engine tween engine (engine.Module<TweenEngine>()).
class TweenEngine final : public EngineModule {
public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;

    bool IsRunning(int id) const;
    bool IsTweening(const GameObject& object) const;
    bool Cancel(int id);
    // Cancels every tween of this object (not of its children); returns how many.
    int Cancel(const GameObject& object);
    void CancelAll();
    size_t runningCount() const;

    // Creation; the Tweens functions below are the game-facing form. Returns the id
    // (0 while the engine shuts down).
    int Create(Tween&& tween);
    Tween* Find(int id);

private:
    void RunFrame();
    void Step(Tween& tween, float dt);

    Engine& engine_;
    int systemId_ = 0;
    int nextId_ = 1;
    bool passing_ = false;
    bool shuttingDown_ = false;
    // Both in increasing id order; new tweens join the list at the start of a pass.
    std::vector<Tween> list_;
    std::vector<Tween> pending_;
};

// Game-facing tweens on the current engine. Durations are in seconds.
namespace Tweens {
TweenEngine& Current();

TweenBuilder<Vector3> Move(Transform& t, const Vector3& position, float duration);  // world
TweenBuilder<float> MoveX(Transform& t, float x, float duration);
TweenBuilder<float> MoveY(Transform& t, float y, float duration);
TweenBuilder<float> MoveZ(Transform& t, float z, float duration);
TweenBuilder<Vector3> MoveLocal(Transform& t, const Vector3& position, float duration);
TweenBuilder<float> MoveLocalX(Transform& t, float x, float duration);
TweenBuilder<float> MoveLocalY(Transform& t, float y, float duration);
TweenBuilder<float> MoveLocalZ(Transform& t, float z, float duration);
// Interface rectangles by anchored position.
TweenBuilder<Vector2> MoveAnchored(RectTransform& t, Vector2 position, float duration);
TweenBuilder<float> MoveAnchoredX(RectTransform& t, float x, float duration);
TweenBuilder<float> MoveAnchoredY(RectTransform& t, float y, float duration);
TweenBuilder<Vector3> Scale(Transform& t, const Vector3& scale, float duration);  // local
// Local Euler angles in degrees, each axis the short way round.
TweenBuilder<Vector3> RotateLocal(Transform& t, const Vector3& eulerDegrees, float duration);
TweenBuilder<Quaternion> RotateLocal(Transform& t, const Quaternion& rotation, float duration);
TweenBuilder<float> Alpha(AlphaTarget& target, float alpha, float duration);
// Colour tween of a graphic.
TweenBuilder<Color> Tint(ColorTarget& target, const Color& color, float duration);
// Value tweens: only the update callback sees the value.
TweenBuilder<float> Value(GameObject& owner, float from, float to, float duration);
TweenBuilder<Vector2> Value(GameObject& owner, Vector2 from, Vector2 to, float duration);
TweenBuilder<Vector3> Value(GameObject& owner, const Vector3& from, const Vector3& to, float duration);
TweenBuilder<Color> Value(GameObject& owner, const Color& from, const Color& to, float duration);

bool Cancel(int id);
int Cancel(const GameObject& object);
void CancelAll();
bool IsTweening(const GameObject& object);
bool IsRunning(int id);
}  // namespace Tweens

}  // namespace Nabtopia::Platform
