#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values
// are cached and recomputed lazily; any change marks the subtree dirty.

#include <cstdint>
#include <string_view>

#include "platform/Math.h"
#include "platform/Object.h"

namespace Nabtopia::Platform {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    virtual ~Transform() = default;

    GameObject& gameObject() const { return *owner_; }
    virtual bool IsRect() const { return false; }

    // Local values.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    // Hierarchy, forwarded to the scene object.
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child path such as "Root/ClawMover_Z/ClawBox"; null when any step is missing.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Bumped whenever the world pose of this transform may have changed (its own or an
    // ancestor's); systems that mirror poses (physics, rendering) compare it.
    uint64_t version() const { return version_; }

    // Copies the local pose of another transform (used when instantiating).
    virtual void CopyFrom(const Transform& other);

protected:
    friend class GameObject;
    friend class Engine;
    friend class Instantiator;
    void MarkDirty();
    virtual void OnTransformChanged() {}

private:
    void UpdateWorld() const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Matrix4x4 world_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    uint64_t version_ = 1;
};

// The transform of an interface element: anchors within the parent's rectangle, a
// pivot, an anchored position and a size delta, as interface layout expects.
class RectTransform : public Transform {
public:
    using Transform::Transform;
    bool IsRect() const override { return true; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    void SetAnchoredPosition(Vector2 p);
    void SetSizeDelta(Vector2 s);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Rectangle in local space (origin at the pivot), from the parent's rectangle.
    Rect rect() const;
    // The same within a given parent rectangle (passes that walk down a tree have it).
    Rect RectIn(const Rect& parentRect) const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;

    // The root size used when there is no rect parent (the logical screen).
    static void SetRootSize(Vector2 size);
    static Vector2 RootSize();

    void CopyFrom(const Transform& other) override;
    // Recomputes the local position from anchors and anchored position.
    void ApplyLayout();

    // The rectangle of the parent (or the logical screen, centred on the root) that
    // the anchors refer to.
    Rect parentRect() const;
    // The per-frame layout pass of the interface: brings this subtree in line with
    // `parentRect` (a window resize, fields written directly). A local position moved
    // through the transform since the last pass is kept and carried into the anchored
    // position; a changed anchored position wins over it. Touches nothing that is
    // already in place, so a still interface stays clean.
    void SyncLayout(const Rect& parentRect);

protected:
    // Keeps anchoredPosition in step with moves of the local position.
    void OnTransformChanged() override;

private:
    void Layout(const Rect& parentRect, bool anchoredWins);
    Vector2 AnchorReference(const Rect& parentRect) const;
    // What the last layout wrote, to tell later changes apart.
    Vector2 laidOutPosition_{};
    Vector2 laidOutAnchored_{};
    bool inLayout_ = false;
};

}  // namespace Nabtopia::Platform
