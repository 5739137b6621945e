#pragma once
// The physics world of one engine: a Bullet dynamics world that follows the scene's
// bodies and colliders, steps in the engine's fixed step and delivers trigger and
// collision events afterwards.

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace Nabtopia::Platform {

class TypeRegistry;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct PhysicsStats {
    int bodies = 0;         // dynamic and kinematic
    int awakeBodies = 0;
    int staticColliders = 0;
    int triggers = 0;
    int joints = 0;
};

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // Simulation steps per fixed step. Several short steps keep stacked contacts and
    // motor-driven fingers stiff where one long step lets them sag.
    int subSteps() const { return subSteps_; }
    void SetSubSteps(int n) { subSteps_ = n < 1 ? 1 : n; }

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1,
                 bool hitTriggers = true);

    // One fixed step of `dt` seconds: follow the scene, simulate, deliver events.
    void Step(float dt);

    // Counts after pending additions and removals are applied.
    PhysicsStats stats();

    // Bookkeeping hooks of the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    int systemId_ = 0;
    int subSteps_ = 3;
    uint32_t layerMasks_[32];
};

// Game-facing access to the current engine's world.
namespace Physics {
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 1 << 2;
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
PhysicsWorld& World();
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = DefaultRaycastLayers);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = DefaultRaycastLayers);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
Vector3 gravity();
void SetGravity(const Vector3& g);
}  // namespace Physics

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace Nabtopia::Platform
