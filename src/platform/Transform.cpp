/*
 * Keeps each object's local position, rotation and scale, and derives world values from them on
 * demand. A setter changes the local values and calls MarkDirty, which flags the whole subtree;
 * the next world read runs UpdateWorld, which pulls fresh values from the parents upwards. World
 * setters convert into the parent's space and end in the local setters. RectTransform adds anchors
 * on top: Layout turns anchored positions into local ones, and OnTransformChanged carries direct
 * moves back the other way.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace Nabtopia::Platform {

// Descends even when this node is already dirty, so the version and the change hook advance on
// every change. Children must be flagged because a clean child returns its cached matrix without
// looking at its parent.
void Transform::MarkDirty() {
    ++version_;
    dirty_ = true;
    OnTransformChanged();
    for (auto& child : owner_->children()) child->transform().MarkDirty();
}

// Const because it only refills the cached world values; the local values are left alone.
void Transform::UpdateWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (GameObject* p = owner_->parent()) {
        const Transform& pt = p->transform();
        // This call must come first: it refreshes the parent if it is dirty, and the next two
        // lines read the parent's cached rotation and scale directly.
        world_ = pt.localToWorldMatrix() * local;
        worldRotation_ = (pt.worldRotation_ * localRotation_).Normalized();
        // Multiplies per axis and ignores rotation, so under a rotated child of an unevenly scaled
        // parent it is only an approximation; the matrix holds the exact result.
        worldScale_ = Vector3::Scale(pt.worldScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) UpdateWorld();
    return world_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalised on entry so that repeated products do not build up a scaling error.
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// Sets both values before a single MarkDirty, so the subtree is walked once instead of twice.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const {
    if (dirty_) UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (dirty_) UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    if (GameObject* parent = owner_->parent()) {
        // Stored relative to the parent: under a parent at x = 10 with scale 2 and no rotation,
        // world x = 14 becomes local x = 2.
        SetLocalPosition(parent->transform().InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const Quaternion& q) {
    if (GameObject* parent = owner_->parent()) {
        // World is parent * local, so multiplying by the parent's inverse on the left leaves the
        // local part.
        SetLocalRotation(Quaternion::Inverse(parent->transform().rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (GameObject* parent = owner_->parent()) {
        const Transform& pt = parent->transform();
        SetLocalPositionAndRotation(pt.InverseTransformPoint(p), Quaternion::Inverse(pt.rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

// Inverts the matrix on each call. A zero scale here or in an ancestor leaves no inverse to use.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // object's own axes.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // The limit is a squared length, so a target closer than 1e-6 leaves the rotation as it was;
    // there is no direction to face.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->Find(path);
    return g ? &g->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { owner_->SetSiblingIndex(0); }
// Under a parent with 4 children this passes 3. A root has no parent to count with and passes a
// very large index instead.
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(owner_->parent() ? owner_->parent()->childCount() - 1 : 1 << 30); }

// Copies local values only; the parent stays, so the world pose may differ from the source's.
void Transform::CopyFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    MarkDirty();
}

// ---- RectTransform ----

namespace {
// Shared by all rects and used wherever the parent is not a rect. Changing it moves nothing until
// the next layout.
Vector2 g_rootSize{720, 1280};
}

void RectTransform::SetRootSize(Vector2 size) { g_rootSize = size; }
Vector2 RectTransform::RootSize() { return g_rootSize; }

static Rect ParentRect(const RectTransform& rt) { return rt.parentRect(); }

Rect RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    if (p && p->transform().IsRect()) return static_cast<const RectTransform&>(p->transform()).rect();
    // The logical screen, centred on the root.
    Vector2 s = RectTransform::RootSize();
    // With 720 by 1280 this is x = -360, y = -640, so the root's origin is the middle of the
    // screen.
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Rect RectTransform::RectIn(const Rect& pr) const {
    // The anchors' share of the parent plus sizeDelta: anchors 0 to 1 in a 720 wide parent with
    // sizeDelta -40 give 680. The origin is the pivot, so pivot 0.5 puts the left edge at -340.
    Vector2 size{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return RectIn(ParentRect(*this)); }

// The pivot sits at the anchors' reference point plus the anchored position.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::Layout(const Rect& pr, bool anchoredWins) {
    Vector2 ref = AnchorReference(pr);
    Vector3 lp = localPosition();
    Vector2 current{lp.x, lp.y};
    // The position was moved directly and anchoredPosition was not, so the move is adopted. If
    // both changed, or anchoredWins is set, anchoredPosition decides.
    if (!anchoredWins && anchoredPosition == laidOutAnchored_ && current != laidOutPosition_)
        anchoredPosition = current - ref;
    Vector2 want = ref + anchoredPosition;
    laidOutAnchored_ = anchoredPosition;
    laidOutPosition_ = want;
    if (want != current) {
        // SetLocalPosition calls OnTransformChanged, which must not take this move for an outside
        // one.
        inLayout_ = true;
        SetLocalPosition({want.x, want.y, lp.z});
        inLayout_ = false;
    }
    Rect mine = RectIn(pr);
    // Runs even if this rect did not move, as its size may have changed. A child that is not a
    // rect ends the descent on its branch.
    for (auto& child : gameObject().children())
        if (child->transform().IsRect()) static_cast<RectTransform&>(child->transform()).Layout(mine, false);
}

void RectTransform::ApplyLayout() { Layout(ParentRect(*this), true); }

void RectTransform::SyncLayout(const Rect& pr) { Layout(pr, false); }

void RectTransform::OnTransformChanged() {
    // An anchoredPosition edited but not yet laid out is kept for the next Layout rather than
    // overwritten.
    if (inLayout_ || anchoredPosition != laidOutAnchored_) return;
    const Vector3& lp = localPosition();
    Vector2 current{lp.x, lp.y};
    // The hook also fires for rotations, scales and parent moves, which leave the position as laid
    // out.
    if (current == laidOutPosition_) return;
    anchoredPosition = current - AnchorReference(ParentRect(*this));
    laidOutAnchored_ = anchoredPosition;
    laidOutPosition_ = current;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition = p;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    sizeDelta = s;
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    ApplyLayout();
}

// anchoredPosition is kept, so the rect shifts around its pivot: 100 wide with both anchors at one
// point, going from pivot 0.5 to 0 moves it 50 to the right.
void RectTransform::SetPivot(Vector2 p) {
    pivot = p;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect(*this);
    // Solves the size formula of RectIn for sizeDelta: 500 wide with anchors 0 to 1 in a 720
    // parent needs -220.
    if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
    ApplyLayout();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Matrix4x4& m = localToWorldMatrix();
    // Corners run bottom left, top left, top right, bottom right with y up.
    out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

void RectTransform::CopyFrom(const Transform& other) {
    // Must run first: its MarkDirty can rewrite anchoredPosition using the old anchors, and the
    // assignments below then replace that.
    Transform::CopyFrom(other);
    if (other.IsRect()) {
        const auto& o = static_cast<const RectTransform&>(other);
        anchorMin = o.anchorMin;
        anchorMax = o.anchorMax;
        pivot = o.pivot;
        anchoredPosition = o.anchoredPosition;
        sizeDelta = o.sizeDelta;
        // Copying the last laid out values too lets the copy detect pending edits just as the
        // source would.
        laidOutPosition_ = o.laidOutPosition_;
        laidOutAnchored_ = o.laidOutAnchored_;
    }
}

}  // namespace Nabtopia::Platform
