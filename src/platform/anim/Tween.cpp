/*
 * Moves, fades and value changes over time, advanced once per frame. The game-facing functions
 * fill in a Tween record and queue it with the engine, and the returned builder finds that record
 * again by id for each setter. RunFrame joins queued tweens to the live list and steps them: wait
 * out the delay, capture the start value, turn elapsed time into a position within a loop, ease
 * it, write the target, then notify. Ending and cancelling only mark a tween dead; it is removed
 * after a whole pass, so callbacks may create and cancel tweens while the list is being walked.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <variant>

#include "platform/Log.h"

namespace Nabtopia::Platform {

namespace {
// Absorbs rounding in summed frame times: ten float steps of 0.02 s add up to slightly less than
// the float 0.2, and without the tolerance the tween would need an eleventh step.
constexpr double kTimeTolerance = 1e-6;

// The order matters: Moved derives the axis from the distance to the whole-vector kind, so X, Y, Z
// must directly follow it, and Apply takes everything up to PositionZ as world space.
enum class TweenKind : uint8_t {
    Position, PositionX, PositionY, PositionZ,
    Local, LocalX, LocalY, LocalZ,
    Anchored, AnchoredX, AnchoredY,
    Scale, Euler, Rotation, Alpha, Tint, Value,
};
enum class LoopMode : uint8_t { Once, Restart, PingPong };

// All values travel as a Vector4 so that one record serves every kind. Single-axis kinds use only
// x, whichever axis they drive.
Vector4 Pack(float v) { return {v, 0, 0, 0}; }
Vector4 Pack(Vector2 v) { return {v.x, v.y, 0, 0}; }
Vector4 Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }
}  // namespace

struct Tween {
    int id = 0;
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::Once;
    bool started = false;
    bool dead = false;
    bool fromSet = false;
    bool unscaled = false;
    // Tells a tween that never had an object from one whose object was destroyed; the reference
    // alone is empty in both cases.
    bool hasObject = false;
    int loops = 1;  // plays (restart) or round trips (ping-pong); negative: endless
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    // For Euler tweens Begin rewrites `to` as the short-way equivalent, which is why `end` is kept
    // apart.
    Vector4 from, to;
    Vector4 end;  // the target as asked: where the last update leaves the value exactly
    void* target = nullptr;  // Transform, AlphaTarget or ColorTarget by kind
    Ref<GameObject> object;
    std::shared_ptr<Object::Handle> targetAlive;  // a component target
    std::shared_ptr<const AnimationCurve> curve;
    // The alternatives are numbered in this order by Notify; the empty first one means no
    // callback.
    std::variant<std::monostate, std::function<void(float)>, std::function<void(Vector2)>,
                 std::function<void(Vector3)>, std::function<void(Color)>, std::function<void(Quaternion)>>
        onUpdate;
    std::function<void()> onComplete;
};

namespace {

// A tween with neither an object nor a component handle counts as alive until it ends or is
// cancelled, since there is nothing to watch.
bool Alive(const Tween& tw) {
    if (tw.hasObject && !tw.object) return false;
    return !tw.targetAlive || tw.targetAlive->target;
}

Transform& TransformOf(const Tween& tw) { return *static_cast<Transform*>(tw.target); }
RectTransform& RectOf(const Tween& tw) { return *static_cast<RectTransform*>(tw.target); }

// A rectangle's layout rebuilds its position from the anchored position, so a move of
// its local position must carry the anchored position along or the next layout undoes it.
template <class F>
void MoveKeepingLayout(Transform& t, F&& set) {
    if (!t.IsRect()) {
        set();
        return;
    }
    auto& rt = static_cast<RectTransform&>(t);
    const Vector2 anchored = rt.anchoredPosition;
    const Vector3 before = rt.localPosition();
    set();
    // If the setter already changed the anchored position, adding the shift again would count it
    // twice. Otherwise the local shift is added: local x going from 10 to 15 takes an anchored x
    // of 3 to 8.
    if (rt.anchoredPosition == anchored) {
        const Vector3 after = rt.localPosition();
        rt.anchoredPosition = anchored + Vector2(after.x - before.x, after.y - before.y);
    }
}

// Reads the target in the same packing that Apply writes. Value tweens have no target to read and
// get their own start back.
Vector4 ReadCurrent(const Tween& tw) {
    switch (tw.kind) {
        case TweenKind::Position: return Pack(TransformOf(tw).position());
        case TweenKind::PositionX: return Pack(TransformOf(tw).position().x);
        case TweenKind::PositionY: return Pack(TransformOf(tw).position().y);
        case TweenKind::PositionZ: return Pack(TransformOf(tw).position().z);
        case TweenKind::Local: return Pack(TransformOf(tw).localPosition());
        case TweenKind::LocalX: return Pack(TransformOf(tw).localPosition().x);
        case TweenKind::LocalY: return Pack(TransformOf(tw).localPosition().y);
        case TweenKind::LocalZ: return Pack(TransformOf(tw).localPosition().z);
        case TweenKind::Anchored: return Pack(RectOf(tw).anchoredPosition);
        case TweenKind::AnchoredX: return Pack(RectOf(tw).anchoredPosition.x);
        case TweenKind::AnchoredY: return Pack(RectOf(tw).anchoredPosition.y);
        case TweenKind::Scale: return Pack(TransformOf(tw).localScale());
        case TweenKind::Euler: return Pack(TransformOf(tw).localEulerAngles());
        case TweenKind::Rotation: return Pack(TransformOf(tw).localRotation());
        case TweenKind::Alpha: return Pack(static_cast<AlphaTarget*>(tw.target)->alpha());
        case TweenKind::Tint: return Pack(static_cast<ColorTarget*>(tw.target)->color());
        case TweenKind::Value: break;
    }
    return tw.from;
}

// Runs once per tween, at the first step past the delay, so a move queued behind another one
// starts from where that one left the target. Later loops reuse this start value.
void Begin(Tween& tw) {
    tw.started = true;
    if (!tw.fromSet) tw.from = ReadCurrent(tw);
    if (tw.kind == TweenKind::Euler) {
        // Each axis the short way round: from 350 to 0 turns 10 degrees, not 350.
        tw.to.x = tw.from.x + Mathf::DeltaAngle(tw.from.x, tw.to.x);
        tw.to.y = tw.from.y + Mathf::DeltaAngle(tw.from.y, tw.to.y);
        tw.to.z = tw.from.z + Mathf::DeltaAngle(tw.from.z, tw.to.z);
    }
}

// Position within the current leg for `active` seconds after the delay; true once the
// last leg is over (t is then the end point).
bool Progress(const Tween& tw, double active, float& t) {
    const bool pingPong = tw.loop == LoopMode::PingPong;
    const double d = tw.duration;
    // Length counted in single trips of `duration` seconds. Two ping-pong round trips make 4 legs,
    // so at 0.5 s each the tween ends at 2 s.
    const double legs = tw.loop == LoopMode::Once ? 1.0 : (pingPong ? 2.0 : 1.0) * tw.loops;
    const bool endless = tw.loop != LoopMode::Once && tw.loops < 0;
    // The zero-duration test comes first, both to avoid the division below and to end even an
    // endless loop. Negative loop counts give a negative `legs`, hence the separate endless test.
    if (d <= 0.0 || (!endless && active + kTimeTolerance >= legs * d)) {
        t = pingPong ? 0.0f : 1.0f;
        return true;
    }
    const double leg = std::floor(active / d);
    t = static_cast<float>((active - leg * d) / d);
    // Odd legs run backwards. With 0.5 s legs, 0.7 s active is leg 1 at 0.4 of its way, which
    // gives t = 0.6.
    if (pingPong && (static_cast<int64_t>(leg) & 1)) t = 1.0f - t;
    return false;
}

// The stored alternative decides how the vector is unpacked, not the tween kind; Make's value type
// keeps the two in step.
void Notify(const Tween& tw, const Vector4& v) {
    switch (tw.onUpdate.index()) {
        case 1: std::get<1>(tw.onUpdate)(v.x); break;
        case 2: std::get<2>(tw.onUpdate)(Vector2(v.x, v.y)); break;
        case 3: std::get<3>(tw.onUpdate)(V3(v)); break;
        case 4: std::get<4>(tw.onUpdate)(Color(v.x, v.y, v.z, v.w)); break;
        case 5: std::get<5>(tw.onUpdate)(Quaternion(v.x, v.y, v.z, v.w)); break;
        default: break;
    }
}

// The whole vector for the kind `whole`, else the one axis of the kinds after it (x, y, z).
Vector3 Moved(Vector3 current, TweenKind kind, TweenKind whole, const Vector4& v) {
    if (kind == whole) return V3(v);
    // PositionY is 2 places after Position, less 1 gives index 1, the y axis.
    current[static_cast<int>(kind) - static_cast<int>(whole) - 1] = v.x;
    return current;
}

// Writes the target first and calls the update callback afterwards, so the callback already sees
// the new state. The eased value `e` is not clamped: easings that overshoot carry the value past
// its target.
void Apply(const Tween& tw, float e) {
    // from + (to - from) misses `to` by a rounding step for many pairs, and callers compare
    // the end value exactly (a fade-in that re-enables input at alpha 1). Euler tweens end
    // on the angles asked for, not on the short-way equivalent (360 for 0).
    Vector4 v = e == 1.0f ? tw.end : tw.from + (tw.to - tw.from) * e;
    switch (tw.kind) {
        case TweenKind::Position:
        case TweenKind::PositionX:
        case TweenKind::PositionY:
        case TweenKind::PositionZ:
        case TweenKind::Local:
        case TweenKind::LocalX:
        case TweenKind::LocalY:
        case TweenKind::LocalZ: {
            Transform& t = TransformOf(tw);
            const bool world = tw.kind <= TweenKind::PositionZ;
            // Single-axis kinds take the other axes from the transform's current position on every
            // update, so an x and a y tween can run on the same transform without undoing each
            // other.
            const Vector3 p = Moved(world ? t.position() : t.localPosition(), tw.kind,
                                    world ? TweenKind::Position : TweenKind::Local, v);
            MoveKeepingLayout(t, [&] { world ? t.SetPosition(p) : t.SetLocalPosition(p); });
            break;
        }
        case TweenKind::Anchored: RectOf(tw).SetAnchoredPosition({v.x, v.y}); break;
        case TweenKind::AnchoredX: {
            Vector2 a = RectOf(tw).anchoredPosition;
            RectOf(tw).SetAnchoredPosition({v.x, a.y});
            break;
        }
        case TweenKind::AnchoredY: {
            Vector2 a = RectOf(tw).anchoredPosition;
            RectOf(tw).SetAnchoredPosition({a.x, v.x});
            break;
        }
        case TweenKind::Scale: TransformOf(tw).SetLocalScale(V3(v)); break;
        case TweenKind::Euler: TransformOf(tw).SetLocalEulerAngles(V3(v)); break;
        case TweenKind::Rotation: {
            const Quaternion from(tw.from.x, tw.from.y, tw.from.z, tw.from.w);
            const Quaternion to(tw.to.x, tw.to.y, tw.to.z, tw.to.w);
            // Interpolating the four components one by one would not keep a unit rotation, so the
            // generic blend above is replaced here, and `v` is repacked for the callback to
            // receive the rotation really set.
            const Quaternion q = e == 1.0f ? to : Quaternion::SlerpUnclamped(from, to, e);
            TransformOf(tw).SetLocalRotation(q);
            v = Pack(q);
            break;
        }
        case TweenKind::Alpha: static_cast<AlphaTarget*>(tw.target)->SetAlpha(v.x); break;
        case TweenKind::Tint: static_cast<ColorTarget*>(tw.target)->SetColor(Color(v.x, v.y, v.z, v.w)); break;
        case TweenKind::Value: break;
    }
    Notify(tw, v);
}

// Keeps a throwing callback from leaving RunFrame, which would skip the reset of passing_ and make
// every later pass return at once. The result lets Step end a tween whose update failed.
template <class F>
bool Guarded(int id, const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error("tween ", id, " ", what, " failed: ", e.what());
    } catch (...) {
        Log::Error("tween ", id, " ", what, " failed");
    }
    return false;
}

}  // namespace

// ---- engine ----

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {
    // Before the frame routines: a routine that waits as long as its tween lasts then
    // resumes after the tween's last update, so nothing it sets is overwritten by it.
    systemId_ = engine.AddSystem(LoopStage::Frame, [this] { RunFrame(); }, -100);
}

// The frame system goes first so that no pass can run on lists being torn down.
TweenEngine::~TweenEngine() {
    engine_.RemoveSystem(systemId_);
    shuttingDown_ = true;  // callbacks freed below may not add tweens
    list_.clear();
    pending_.clear();
}

// New tweens always go to the pending list, even outside a pass. Pushing may move the tweens
// already there, so a Tween pointer must not be held across a Create.
int TweenEngine::Create(Tween&& tween) {
    if (shuttingDown_) return 0;  // an inert builder
    tween.id = nextId_++;
    // Ids grow so that the lists stay sorted by id; two billion tweens would wrap.
    if (nextId_ == std::numeric_limits<int>::max()) nextId_ = 1;
    pending_.push_back(std::move(tween));
    return pending_.back().id;
}

// Binary search, so both lists must stay sorted by id. A dead tween still in the list reads as not
// found, which turns late setter calls and repeated cancels into no-ops.
Tween* TweenEngine::Find(int id) {
    for (auto* v : {&list_, &pending_}) {
        auto it = std::lower_bound(v->begin(), v->end(), id, [](const Tween& t, int i) { return t.id < i; });
        if (it != v->end() && it->id == id) return it->dead ? nullptr : &*it;
    }
    return nullptr;
}

// Stricter than Find: a tween whose object was destroyed since the last pass is still found but no
// longer counts as running.
bool TweenEngine::IsRunning(int id) const {
    Tween* t = const_cast<TweenEngine*>(this)->Find(id);
    return t && Alive(*t);
}

bool TweenEngine::IsTweening(const GameObject& object) const {
    for (auto* v : {&list_, &pending_})
        for (const Tween& t : *v)
            if (!t.dead && t.hasObject && t.object.get() == &object && Alive(t)) return true;
    return false;
}

// Only marks the tween, since a callback may call this while RunFrame holds a reference into the
// list. Called from the tween's own update callback, it also prevents the completion callback.
bool TweenEngine::Cancel(int id) {
    Tween* t = Find(id);
    if (!t) return false;
    t->dead = true;
    return true;
}

int TweenEngine::Cancel(const GameObject& object) {
    int n = 0;
    for (auto* v : {&list_, &pending_})
        for (Tween& t : *v)
            if (!t.dead && t.hasObject && t.object.get() == &object) t.dead = true, ++n;
    return n;
}

void TweenEngine::CancelAll() {
    for (auto* v : {&list_, &pending_})
        for (Tween& t : *v) t.dead = true;
}

size_t TweenEngine::runningCount() const {
    size_t n = 0;
    for (auto* v : {&list_, &pending_})
        for (const Tween& t : *v) n += !t.dead && Alive(t);
    return n;
}

void TweenEngine::RunFrame() {
    // A callback that leads back into the frame loop must not start a second pass: it would grow
    // or shrink the list under the first one.
    if (passing_) return;
    if (!pending_.empty()) {
        // Pending ids were handed out after those in the list, so appending keeps the order Find
        // searches by.
        list_.insert(list_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
        pending_.clear();
    }
    if (list_.empty()) return;
    const TimeState& time = engine_.time();
    passing_ = true;
    // Callbacks add tweens to pending_ only, so references into list_ stay valid.
    for (size_t i = 0, n = list_.size(); i < n; ++i) {
        Tween& tw = list_[i];
        // The dead test is made per tween, during the pass, because an earlier callback may have
        // cancelled a later tween.
        if (!tw.dead) Step(tw, tw.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    passing_ = false;
    // Removal keeps the relative order, which Find depends on.
    std::erase_if(list_, [](const Tween& t) { return t.dead; });
}

void TweenEngine::Step(Tween& tw, float dt) {
    if (!Alive(tw)) {
        tw.dead = true;  // its object is gone: stop without a word
        return;
    }
    // Elapsed time includes the delay, so the excess of a frame is not lost: with a 0.5 s delay, a
    // frame that reaches 0.52 s starts the motion 0.02 s in.
    tw.elapsed += dt;
    if (tw.elapsed + kTimeTolerance < tw.delay) return;
    if (!tw.started) Begin(tw);
    float t = 0.0f;
    // The tolerance can let a step through just before the delay is over; the clamp keeps the
    // active time from going negative.
    const bool done = Progress(tw, std::max(0.0, tw.elapsed - tw.delay), t);
    // A curve takes precedence over the named easing. The last step is eased too, so an easing
    // that gives 0 at its end leaves the value at the start.
    const float e = tw.curve ? tw.curve->Evaluate(t) : EaseValue(tw.ease, t);
    if (!Guarded(tw.id, "update", [&] { Apply(tw, e); })) tw.dead = true;
    if (!done || tw.dead) return;
    // Marked before the completion callback runs, so the callback sees this tween as no longer
    // running and can start a successor on the same object.
    tw.dead = true;
    // The update may have destroyed the object at once.
    if (tw.onComplete && Alive(tw)) {
        auto complete = std::move(tw.onComplete);
        Guarded(tw.id, "completion", complete);
    }
}

// ---- builder ----

template <class V>
Tween* TweenBuilder<V>::Get() const {
    return engine_ ? engine_->Find(id_) : nullptr;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetEase(Ease ease) {
    // Clearing the curve makes the last SetEase call win, since Step would otherwise prefer the
    // curve.
    if (Tween* t = Get()) t->ease = ease, t->curve.reset();
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetEase(const AnimationCurve& curve) {
    if (Tween* t = Get()) {
        // A curve missing from the data would hold the tween at its start: keep the easing.
        if (curve.empty()) Log::Warning("tween ", id_, ": empty ease curve ignored");
        else t->curve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetDelay(float seconds) {
    // NaN fails the comparison too and becomes no delay.
    if (Tween* t = Get()) t->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetLoopRestart(int count) {
    // A count of 0 plays once.
    if (Tween* t = Get()) t->loop = LoopMode::Restart, t->loops = count == 0 ? 1 : count;
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetLoopPingPong(int count) {
    // Each count is two legs: a 0.2 s tween with 3 round trips lasts 1.2 s.
    if (Tween* t = Get()) t->loop = LoopMode::PingPong, t->loops = count == 0 ? 1 : count;
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::SetIgnoreTimeScale(bool ignore) {
    // The flag is read in every pass, so switching it on a running tween changes the clock from
    // the next step and keeps the time already elapsed.
    if (Tween* t = Get()) t->unscaled = ignore;
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::From(const V& value) {
    // Meant for before the tween begins: Begin computes the short way of an Euler tween from this
    // value and does not run again.
    if (Tween* t = Get()) t->from = Pack(value), t->fromSet = true;
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::OnUpdate(std::function<void(V)> callback) {
    // The builder's value type selects the variant alternative. A second call replaces the first
    // callback.
    if (Tween* t = Get()) t->onUpdate = std::move(callback);
    return *this;
}

template <class V>
TweenBuilder<V>& TweenBuilder<V>::OnComplete(std::function<void()> callback) {
    if (Tween* t = Get()) t->onComplete = std::move(callback);
    return *this;
}

// The setters are defined in this file only, so each value type has to be instantiated here. A new
// type also needs a Pack overload, a variant alternative and a case in Notify.
template class TweenBuilder<float>;
template class TweenBuilder<Vector2>;
template class TweenBuilder<Vector3>;
template class TweenBuilder<Color>;
template class TweenBuilder<Quaternion>;

// ---- game-facing ----

namespace Tweens {

TweenEngine& Current() { return Platform::Engine::Require().Module<TweenEngine>(); }

namespace {
// The value type fixes only the callback's parameter; kind, target pointer and packing must be
// chosen to match by the caller, as the target is stored without its type.
template <class V>
TweenBuilder<V> Make(TweenKind kind, void* target, GameObject* object, const Component* component,
                     const Vector4& to, float duration) {
    Tween tw;
    tw.kind = kind;
    tw.target = target;
    tw.to = tw.end = to;
    // Negative or NaN (a computed duration gone wrong): straight to the target, never NaN into it.
    tw.duration = duration > 0.0f ? duration : 0.0f;
    if (object) tw.hasObject = true, tw.object = object;
    if (component) tw.targetAlive = component->handle();
    TweenEngine& engine = Current();
    return TweenBuilder<V>(&engine, engine.Create(std::move(tw)));
}

template <class V>
TweenBuilder<V> OnTransform(TweenKind kind, Transform& t, const Vector4& to, float duration) {
    return Make<V>(kind, &t, &t.gameObject(), nullptr, to, duration);
}

template <class V>
TweenBuilder<V> ValueTween(GameObject& owner, const V& from, const V& to, float duration) {
    auto b = Make<V>(TweenKind::Value, nullptr, &owner, nullptr, Pack(to), duration);
    // A value tween has nothing to read its start from; without this it would run from zero.
    b.From(from);
    return b;
}
}  // namespace

TweenBuilder<Vector3> Move(Transform& t, const Vector3& p, float d) { return OnTransform<Vector3>(TweenKind::Position, t, Pack(p), d); }
TweenBuilder<float> MoveX(Transform& t, float x, float d) { return OnTransform<float>(TweenKind::PositionX, t, Pack(x), d); }
TweenBuilder<float> MoveY(Transform& t, float y, float d) { return OnTransform<float>(TweenKind::PositionY, t, Pack(y), d); }
TweenBuilder<float> MoveZ(Transform& t, float z, float d) { return OnTransform<float>(TweenKind::PositionZ, t, Pack(z), d); }
TweenBuilder<Vector3> MoveLocal(Transform& t, const Vector3& p, float d) { return OnTransform<Vector3>(TweenKind::Local, t, Pack(p), d); }
TweenBuilder<float> MoveLocalX(Transform& t, float x, float d) { return OnTransform<float>(TweenKind::LocalX, t, Pack(x), d); }
TweenBuilder<float> MoveLocalY(Transform& t, float y, float d) { return OnTransform<float>(TweenKind::LocalY, t, Pack(y), d); }
TweenBuilder<float> MoveLocalZ(Transform& t, float z, float d) { return OnTransform<float>(TweenKind::LocalZ, t, Pack(z), d); }
TweenBuilder<Vector2> MoveAnchored(RectTransform& t, Vector2 p, float d) { return OnTransform<Vector2>(TweenKind::Anchored, t, Pack(p), d); }
TweenBuilder<float> MoveAnchoredX(RectTransform& t, float x, float d) { return OnTransform<float>(TweenKind::AnchoredX, t, Pack(x), d); }
TweenBuilder<float> MoveAnchoredY(RectTransform& t, float y, float d) { return OnTransform<float>(TweenKind::AnchoredY, t, Pack(y), d); }
TweenBuilder<Vector3> Scale(Transform& t, const Vector3& s, float d) { return OnTransform<Vector3>(TweenKind::Scale, t, Pack(s), d); }
// Since each axis turns the short way, a target a full turn away, such as 360 from 0, shows no
// turning.
TweenBuilder<Vector3> RotateLocal(Transform& t, const Vector3& e, float d) { return OnTransform<Vector3>(TweenKind::Euler, t, Pack(e), d); }
TweenBuilder<Quaternion> RotateLocal(Transform& t, const Quaternion& q, float d) { return OnTransform<Quaternion>(TweenKind::Rotation, t, Pack(q), d); }

TweenBuilder<float> Alpha(AlphaTarget& target, float alpha, float d) {
    // The cast gives null for a target that is not a component; the tween then has no object and
    // no liveness handle.
    auto* c = dynamic_cast<Component*>(&target);
    // The address is stored as an AlphaTarget pointer because ReadCurrent and Apply cast back to
    // exactly that type; the component pointer may be a different address within the same object.
    return Make<float>(TweenKind::Alpha, &target, c ? &c->gameObject() : nullptr, c, Pack(alpha), d);
}

TweenBuilder<Color> Tint(ColorTarget& target, const Color& color, float d) {
    auto* c = dynamic_cast<Component*>(&target);
    return Make<Color>(TweenKind::Tint, &target, c ? &c->gameObject() : nullptr, c, Pack(color), d);
}

// The owner is never written to: it only bounds the tween's life and lets it be cancelled by
// object.
TweenBuilder<float> Value(GameObject& o, float from, float to, float d) { return ValueTween(o, from, to, d); }
TweenBuilder<Vector2> Value(GameObject& o, Vector2 from, Vector2 to, float d) { return ValueTween(o, from, to, d); }
TweenBuilder<Vector3> Value(GameObject& o, const Vector3& from, const Vector3& to, float d) { return ValueTween(o, from, to, d); }
TweenBuilder<Color> Value(GameObject& o, const Color& from, const Color& to, float d) { return ValueTween(o, from, to, d); }

// Cancelling id 0 or the id of an ended tween does nothing and returns false, so callers can pass
// a stored id without checking it first.
bool Cancel(int id) { return Current().Cancel(id); }
int Cancel(const GameObject& object) { return Current().Cancel(object); }
void CancelAll() { Current().CancelAll(); }
bool IsTweening(const GameObject& object) { return Current().IsTweening(object); }
bool IsRunning(int id) { return Current().IsRunning(id); }

}  // namespace Tweens

}  // namespace Nabtopia::Platform
