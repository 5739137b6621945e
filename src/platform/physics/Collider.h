#pragma once
// Collision shapes. A collider belongs to the nearest rigid body on its object or an
// ancestor (one compound shape per body, in the body's frame); without one it is
// static. Trigger colliders only report overlaps.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class btCollisionShape;

namespace Nabtopia::Platform {

class Rigidbody;
class PhysicsWorld;
struct PhysicsBody;
struct PhysicsTrigger;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    // Coulomb friction and restitution; a contact uses the mean of the two colliders'.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider moves with; null for a static collider (or when outside
    // the world). Resolved by the physics step; read the live value with this call.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static void DescribeCommon(Fields<T>& f) {
        f.Field("isTrigger", &Collider::isTrigger);
        f.Field("friction", &Collider::friction);
        f.Field("bounciness", &Collider::bounciness);
    }

    // The Bullet shape in the collider object's own frame, scaled by `scale`; `offset`
    // receives the shape's centre in that frame (already scaled).
    virtual btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const = 0;
    // Volume of the scaled shape, for the body's centre of mass.
    virtual float Volume(const Vector3& scale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* owner_ = nullptr;      // solid colliders: the body whose compound holds it
    PhysicsTrigger* trigger_ = nullptr;  // trigger colliders: their own sensor object
    Rigidbody* attached_ = nullptr;
    uint32_t id_ = 0;
    int childIndex_ = -1;
    uint64_t childVersion_ = 0;
    bool dirty_ = false;
    bool builtAsTrigger_ = false;
    bool builtEnabled_ = false;
};

class BoxCollider : public Collider {
    NAB_COMPONENT(BoxCollider)
public:
    Vector3 center{};
    Vector3 size{1, 1, 1};
    static void Describe(Fields<BoxCollider>& f) {
        DescribeCommon(f);
        f.Field("center", &BoxCollider::center);
        f.Field("size", &BoxCollider::size);
    }
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    float Volume(const Vector3& scale) const override;
};

class SphereCollider : public Collider {
    NAB_COMPONENT(SphereCollider)
public:
    Vector3 center{};
    float radius = 0.5f;
    static void Describe(Fields<SphereCollider>& f);
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    float Volume(const Vector3& scale) const override;
};

class CapsuleCollider : public Collider {
    NAB_COMPONENT(CapsuleCollider)
public:
    Vector3 center{};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 = x, 1 = y, 2 = z
    static void Describe(Fields<CapsuleCollider>& f);
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    float Volume(const Vector3& scale) const override;
};

// A round disc or drum: a stand, a cup, a skirt.
class CylinderCollider : public Collider {
    NAB_COMPONENT(CylinderCollider)
public:
    Vector3 center{};
    float radius = 0.5f;
    float height = 1.0f;  // end to end
    int direction = 1;    // 0 = x, 1 = y, 2 = z
    static void Describe(Fields<CylinderCollider>& f);
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    float Volume(const Vector3& scale) const override;
};

// A convex hull of the given points (object space). Concave meshes are not simulated:
// every mesh collider is treated as its convex hull.
class MeshCollider : public Collider {
    NAB_COMPONENT(MeshCollider)
public:
    std::vector<Vector3> vertices;
    bool convex = true;
    static void Describe(Fields<MeshCollider>& f);
    btCollisionShape* CreateShape(const Vector3& scale, Vector3& offset) const override;
    float Volume(const Vector3& scale) const override;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards the receiver
    float separation = 0;
};

// What a collision-enter event tells the receiver about the other side.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // its body, or null when static
    Vector3 relativeVelocity;         // the other's velocity relative to the receiver, before contact
    std::vector<ContactPoint> contacts;
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

}  // namespace Nabtopia::Platform
