#pragma once
// A simulated body. Its colliders are those on its object and on children that have
// no body of their own. Settings are plain fields, read by the next fixed step.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Nabtopia::Platform {

class PhysicsWorld;
struct PhysicsBody;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Bit flags; axes are world axes.
enum RigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

class Rigidbody : public Component {
    NAB_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraintsNone;
    // Solver passes for this body's island, per simulation step: Bullet runs the sum of
    // the two (the largest sum among the bodies solved together wins).
    int solverIterations = 6;
    int solverVelocityIterations = 1;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7.0f;
    // Kinetic energy per unit mass below which the body may fall asleep.
    float sleepThreshold = 0.005f;

    static void Describe(Fields<Rigidbody>& f);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);

    // World pose of the body (its object's pose as the simulation sees it).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic bodies: move there during the next fixed step, pushing what is in the
    // way. Dynamic bodies: a teleport at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    // Force-mode pushes gathered until the step, applied over each of its sub-steps.
    Vector3 pendingForce_{};
    Vector3 pendingTorque_{};
    Vector3 pendingAcceleration_{};
    Vector3 pendingAngularAcceleration_{};
    Vector3 moveTarget_{};
    Quaternion moveRotation_{};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool sleepRequested_ = false;
    // Velocities set before the body exists in the world.
    Vector3 initialVelocity_{};
    Vector3 initialAngularVelocity_{};
    // One-off pushes given while the world still holds the body as kinematic (or before
    // it holds it at all), applied once it is dynamic there.
    Vector3 pendingImpulse_{};
    Vector3 pendingVelocityChange_{};
    Vector3 pendingTorqueImpulse_{};
    Vector3 pendingAngularVelocityChange_{};
};

}  // namespace Nabtopia::Platform
