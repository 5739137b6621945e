#pragma once
// A hinge between this object's body and a connected body (or the world). The zero
// angle is the relative pose when the joint first entered the world with its current
// connected body; angles are degrees, positive about `axis`.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Nabtopia::Platform {

class Rigidbody;
class PhysicsWorld;
struct PhysicsJoint;

struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;           // maximum torque
    bool freeSpin = false;     // only drives, never brakes
    static void Describe(Fields<JointMotor>& f) {
        f.Field("targetVelocity", &JointMotor::targetVelocity);
        f.Field("force", &JointMotor::force);
        f.Field("freeSpin", &JointMotor::freeSpin);
    }
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
    float bounciness = 0;
    static void Describe(Fields<JointLimits>& f) {
        f.Field("min", &JointLimits::min);
        f.Field("max", &JointLimits::max);
        f.Field("bounciness", &JointLimits::bounciness);
    }
};

struct JointSpring {
    float spring = 0;          // torque per radian away from the target
    float damper = 0;          // torque per radian per second
    float targetPosition = 0;  // degrees
    static void Describe(Fields<JointSpring>& f) {
        f.Field("spring", &JointSpring::spring);
        f.Field("damper", &JointSpring::damper);
        f.Field("targetPosition", &JointSpring::targetPosition);
    }
};

class HingeJoint : public Component {
    NAB_COMPONENT(HingeJoint)
public:
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};          // this object's local space
    Vector3 axis{1, 0, 0};     // this object's local space
    // On: the connected anchor is placed where the anchor is when the joint is made.
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{};  // the connected body's local space (world without one)
    bool enableCollision = false;
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;

    static void Describe(Fields<HingeJoint>& f);

    // Current angle and angular speed about the axis, in degrees and degrees per second.
    float angle() const;
    float velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsJoint* joint_ = nullptr;
    bool captured_ = false;
    const Rigidbody* capturedConnected_ = nullptr;
    Vector3 capturedAxis_, capturedAnchor_, capturedConnectedAnchor_;
    Vector3 frameAPosition_, frameBPosition_;
    Quaternion frameARotation_, frameBRotation_;
};

}  // namespace Nabtopia::Platform
