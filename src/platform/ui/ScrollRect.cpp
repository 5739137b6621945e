/*
 * Moves a content rectangle inside a view rectangle by pointer drags, then lets the per-frame
 * update carry on with inertia, a spring or a hard stop once the pointer lets go. The drag
 * handlers record a start point and place the content relative to it, while the update samples the
 * velocity from which the glide after release begins. Edges are judged by comparing content and
 * view bounds, both in the view's local space. The normalised position is worked out from those
 * same bounds on demand and is not stored.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform {

namespace {

// Critically damped spring towards `target` (the usual game smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is set to 0; the spring then lands
    // almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (out > target)) {
        // After the snap out equals target, so the velocity below comes out as 0 and the spring
        // ends at rest.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// How far a pull past the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would divide by zero below, so it gives no stretch.
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however far the pull goes. With a view of 100, a pull of 100
    // gives (1 - 1/1.55) * 100, about 35.5, and a pull of 1000 gives about 84.6.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// Lets the per-axis loops read and write x (axis 0) or y (anything else) through one name; this
// overload returns a reference so it can be assigned to.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
    f.Field("movementType", &ScrollRect::movementType);
    f.Field("elasticity", &ScrollRect::elasticity);
    f.Field("inertia", &ScrollRect::inertia);
    f.Field("decelerationRate", &ScrollRect::decelerationRate);
}

// Falls back to the object's own rectangle when no viewport is set, and throws if there is none,
// so callers can use the reference without a check.
RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    RectTransform* own = gameObject().rectTransform();
    if (!own) throw NullReferenceError("scroll view on an object without a rectangle: " + gameObject().Path());
    return *own;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = viewRect().rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    // The content's corners in the view's local space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 toView = viewRect().worldToLocalMatrix();
    Bounds b;
    for (int i = 0; i < 4; ++i) {
        Vector3 p = toView.MultiplyPoint3x4(corners[i]);
        Vector2 q{p.x, p.y};
        // Seeding from the first corner matters: starting from zero would pull the view's origin
        // into the bounds.
        if (i == 0) b.min = b.max = q;
        b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
        b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
    // Content smaller than the view behaves as if it filled the view around its pivot.
    Bounds view = ViewBounds();
    // Positive where the content is shorter than the view. With a view of 100, content of 60 and a
    // pivot of 1, the 40 missing units all go below min and max stays put, so the content rests
    // against the high edge.
    Vector2 excess = view.size() - b.size();
    for (int axis = 0; axis < 2; ++axis) {
        float e = Axis(excess, axis);
        if (e <= 0) continue;
        float pivot = Axis(c->pivot, axis);
        Axis(b.min, axis) -= e * pivot;
        Axis(b.max, axis) += e * (1.0f - pivot);
    }
    return b;
}

// Returns zero for an axis that is switched off or has no gap. With the view at 0..100, content at
// -50..150 and a delta of 60, the content would span 10..210, so the offset is -10.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float lo = Axis(c.min, axis) + Axis(delta, axis);
        float hi = Axis(c.max, axis) + Axis(delta, axis);
        float minOffset = Axis(view.min, axis) - lo;
        float maxOffset = Axis(view.max, axis) - hi;
        // The widened content bounds are at least as long as the view, so a real gap can open at
        // one end only and testing the low end first loses nothing. The 0.001 tolerance keeps
        // rounding noise from waking the spring.
        if (minOffset < -0.001f) Axis(offset, axis) = minOffset;
        else if (maxOffset > 0.001f) Axis(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    // A locked axis keeps its present value here, so callers may compute both axes freely.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out{};
    if (!content) return out;
    Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // The length that doesn't fit in the view. Content of 300 in a view of 100 hides 200; with
        // 50 of it below the view's low edge the position is 50 / 200 = 0.25.
        float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
        float fromMin = Axis(view.min, axis) - Axis(c.min, axis);
        if (hidden <= 0.001f) Axis(out, axis) = fromMin > 0.001f ? 1.0f : 0.0f;
        else Axis(out, axis) = fromMin / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

// Inverts the getter: finds where the content's low edge must lie for this value and shifts the
// content by the difference. The value is not clamped, and the horizontal and vertical switches
// are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    float hidden = Axis(b.size(), axis) - Axis(view.size(), axis);
    float wantMin = Axis(view.min, axis) - value * hidden;
    Vector2 p = c->anchoredPosition;
    float moved = wantMin - Axis(b.min, axis);
    if (std::fabs(moved) > 0.001f) {
        Axis(p, axis) += moved;
        c->SetAnchoredPosition(p);
        // Dropping this axis's speed stops an earlier glide from carrying the content away from
        // the place just set.
        Axis(velocity, axis) = 0;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Halts a running glide before any drag starts; content past an elastic edge still springs
    // back, since that depends on the offset as well.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    // If the pointer can't be mapped into the view, the drag doesn't start and later OnDrag calls
    // return early.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera,
                                                                  pointerStartLocal_))
        return;
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera, local)) return;
    // Measured from the start of the drag rather than from the last event, so rounding and the
    // rubber band don't build up from one event to the next.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Held inside the view, with a rubber band past the edges when elastic.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 view = ViewBounds().size();
        // Gives back part of the correction just added. A pull 100 past the low edge of a 100-wide
        // view has an offset of -100; subtracting about -35.5 leaves the content 35.5 past the
        // edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // The velocity is kept, as the next LateUpdate glides on from it.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    Engine* engine = gameObject().engine();
    float dt = engine ? engine->time().unscaledDeltaTime : 0.0f;
    // A zero step would divide by zero in the velocity sample below.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float p = Axis(position, axis);
                // The spring's target is the position plus its offset, which is the spot where the
                // edges meet.
                Axis(position, axis) = SmoothDamp(p, p + Axis(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is about 135 after one second, whether in 30 steps or 120.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the planned move before it is applied, so clamped content isn't placed past
            // the edge first.
            Vector2 stop = CalculateOffset(position - c->anchoredPosition);
            position += stop;
            // Stopped by an edge.
            if (stop.x != 0) velocity.x = 0;
            if (stop.y != 0) velocity.y = 0;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
        Vector2 now = (c->anchoredPosition - prevPosition_) / dt;
        // Blends towards the latest speed instead of taking it whole, so one uneven frame doesn't
        // decide the throw. At 60 frames a second each frame counts for about a sixth.
        velocity = Vector2::Lerp(velocity, now, dt * 10);
    }
    // Recorded outside drags too, so the first sample of a new drag spans just one update.
    prevPosition_ = c->anchoredPosition;
}

}  // namespace Nabtopia::Platform
