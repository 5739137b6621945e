#pragma once
// The world's records behind the components (private to the physics library).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletSetup.h"
#include "platform/physics/PhysicsWorld.h"

namespace Nabtopia::Platform {

// What a Bullet collision object's user index says it is.
enum PhysicsProxyKind : int { ProxyBody = 1, ProxyTrigger = 2 };

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3{float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(float(q.x()), float(q.y()), float(q.z()), float(q.w()));
}

// One Bullet rigid body: a Rigidbody's (all its solid colliders in one compound), or a
// single static collider's.
struct PhysicsBody {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<Collider*> children;  // compound child index -> collider; null once removed
    btTransform principal = btTransform::getIdentity();  // object frame -> body frame
    btTransform principalInv = btTransform::getIdentity();
    btVector3 unitInertia{1, 1, 1};  // inertia per unit mass
    uint64_t serial = 0;
    int depth = 0;
    uint64_t syncedVersion = 0;
    // The object's pose in its parent when last synced: a changed version with the same
    // local pose means that only an ancestor moved.
    Vector3 syncedLocalPosition;
    Quaternion syncedLocalRotation;
    bool compound = false;
    bool dirty = true;
    bool inWorld = false;
    // Settings as last applied to Bullet.
    bool kinematic = false;
    float mass = -1;
    int constraints = -1;
    int ccd = -1;
    bool gravity = true;
    float drag = -1, angularDrag = -1, sleep = -1;
    // This step.
    bool moving = false;
    bool wasActive = false;
    bool carried = false;  // moved along by its joints, not teleported (see SyncFromScene)
    btTransform from, to;
    btVector3 preVelocity{0, 0, 0};
};

// A trigger collider's own sensor object, following its body (if any).
struct PhysicsTrigger {
    Collider* collider = nullptr;
    PhysicsBody* follows = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // shape in the collider object's frame
    btTransform local = btTransform::getIdentity();   // shape in the followed body's frame
    uint64_t syncedVersion = 0;
    bool inWorld = false;
};

struct PhysicsJoint {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    bool dirty = true;
    bool warned = false;
    // Frames in the objects' frames (B: world without a body), from the joint's capture.
    const Rigidbody* capturedConnected = nullptr;
    btTransform frameA, frameB;
    // Limits as last given to Bullet.
    bool limitsOn = false;
    float limitMin = 0, limitMax = 0;
};

}  // namespace Nabtopia::Platform
