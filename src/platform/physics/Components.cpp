// The physics components' own behaviour: shapes, field descriptions, and the calls
// that reach the world.

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace Nabtopia::Platform {

namespace {

// Null for an object in no engine; the OnEnable methods then register nothing, and world_ is not
// set through them.
PhysicsWorld* WorldOf(Component& c) {
    Engine* e = c.gameObject().engine();
    return e ? &e->Module<PhysicsWorld>() : nullptr;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The Bullet body only while it is in the world. On null, the getters below fall back to the
// starting velocities or the object's transform.
btRigidBody* LiveBody(PhysicsBody* b) { return b && b->inWorld ? b->body.get() : nullptr; }

}  // namespace

// ---- colliders ----

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

// Gives the stored body if there is one. Otherwise it walks up from the collider's own object,
// passing over disabled bodies, so a static collider makes the whole walk to the root on each call
// and ends with null.
Rigidbody* Collider::attachedRigidbody() const {
    if (attached_ && world_) return attached_;
    if (!world_) return nullptr;
    // Not resolved yet (added since the last step): the nearest body in the world.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    // Abs lets a mirrored object keep a valid box: size 2 at scale -1.5 gives a half extent of
    // 1.5.
    const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    // Bullet takes a box's margin out of the given size, so it may not exceed the thinnest half
    // extent: a plate 0.004 thick has a half extent of 0.002 and gets margin 0.002, not kMargin.
    const float margin = std::min({half.x, half.y, half.z, float(BulletSetup::kMargin)});
    auto* s = new btBoxShape(ToBt(half));
    s->setMargin(std::max(margin, 1e-4f));
    return s;
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 s = Abs(Vector3::Scale(size, scale));
    return s.x * s.y * s.z;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    DescribeCommon(f);
    f.Field("center", &SphereCollider::center);
    f.Field("radius", &SphereCollider::radius);
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    const Vector3 a = Abs(scale);
    // A Bullet sphere has one radius, so the largest scale axis decides: radius 0.5 at scale (1,
    // 2, 1) becomes 1.
    return new btSphereShape(std::max(1e-4f, std::fabs(radius) * std::max({a.x, a.y, a.z})));
}

float SphereCollider::Volume(const Vector3& scale) const {
    const Vector3 a = Abs(scale);
    // Must follow the same scaling rule as CreateShape, or the mass would be spread for a
    // different sphere than the one simulated.
    const float r = std::fabs(radius) * std::max({a.x, a.y, a.z});
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

namespace {
// Scaled radius and cylinder length of a capsule along axis `dir`.
void CapsuleSize(const CapsuleCollider& c, const Vector3& scale, float& radius, float& cylinder) {
    const Vector3 a = Abs(scale);
    // A direction out of range is pulled to the nearest axis, so 7 counts as z. CreateShape clamps
    // the same way, which keeps size and orientation in agreement.
    const int dir = std::clamp(c.direction, 0, 2);
    const float along = a[dir];
    // The modulo picks the two other axes: for dir 1 they are 2 and 0. The larger one scales the
    // radius, since a capsule's cross-section is round.
    const float across = std::max(a[(dir + 1) % 3], a[(dir + 2) % 3]);
    radius = std::max(1e-4f, std::fabs(c.radius) * across);
    // Bullet wants the length between the cap centres, while height runs end to end, so both caps
    // come off: height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is
    // a sphere.
    cylinder = std::max(0.0f, std::fabs(c.height) * along - 2 * radius);
}
}  // namespace

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    DescribeCommon(f);
    f.Field("center", &CapsuleCollider::center);
    f.Field("radius", &CapsuleCollider::radius);
    f.Field("height", &CapsuleCollider::height);
    f.Field("direction", &CapsuleCollider::direction);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    float r, h;
    CapsuleSize(*this, scale, r, h);
    switch (std::clamp(direction, 0, 2)) {
        case 0: return new btCapsuleShapeX(r, h);
        case 2: return new btCapsuleShapeZ(r, h);
        default: return new btCapsuleShape(r, h);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    CapsuleSize(*this, scale, r, h);
    // Cylinder plus two half-sphere caps, with the common factor PI * r * r taken out. Radius 0.5
    // and cylinder length 1 give about 1.31.
    return Mathf::PI * r * r * (h + 4.0f / 3.0f * r);
}

namespace {
// Scaled radius and length of a cylinder along axis `dir`.
void CylinderSize(const CylinderCollider& c, const Vector3& scale, float& radius, float& length) {
    const Vector3 a = Abs(scale);
    const int dir = std::clamp(c.direction, 0, 2);
    radius = std::max(1e-4f, std::fabs(c.radius) * std::max(a[(dir + 1) % 3], a[(dir + 2) % 3]));
    // The length is the full height, as a cylinder has no caps to take off. The floor keeps a zero
    // height or scale from giving a shape with no thickness.
    length = std::max(1e-4f, std::fabs(c.height) * a[dir]);
}
}  // namespace

void CylinderCollider::Describe(Fields<CylinderCollider>& f) {
    DescribeCommon(f);
    f.Field("center", &CylinderCollider::center);
    f.Field("radius", &CylinderCollider::radius);
    f.Field("height", &CylinderCollider::height);
    f.Field("direction", &CylinderCollider::direction);
}

btCollisionShape* CylinderCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    offset = Vector3::Scale(center, scale);
    float r, h;
    CylinderSize(*this, scale, r, h);
    btCylinderShape* s = nullptr;
    // Bullet takes half extents here, so h / 2 goes in the slot of the cylinder's own axis and r
    // in the other two.
    switch (std::clamp(direction, 0, 2)) {
        case 0: s = new btCylinderShapeX(btVector3(h / 2, r, r)); break;
        case 2: s = new btCylinderShapeZ(btVector3(r, r, h / 2)); break;
        default: s = new btCylinderShape(btVector3(r, h / 2, r)); break;
    }
    // The margin lies inside the given size; a thin disc keeps a margin below its half height.
    s->setMargin(std::max(1e-4f, std::min({r, h / 2, float(BulletSetup::kMargin)})));
    return s;
}

float CylinderCollider::Volume(const Vector3& scale) const {
    float r, h;
    CylinderSize(*this, scale, r, h);
    return Mathf::PI * r * r * h;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    DescribeCommon(f);
    f.Field("vertices", &MeshCollider::vertices);
    f.Field("convex", &MeshCollider::convex);
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale, Vector3& offset) const {
    // The points already carry their position in the collider's frame, so there is no separate
    // centre to report.
    offset = Vector3{};
    auto* hull = new btConvexHullShape();
    // Passing false puts off the bounds update, so recalcLocalAabb does it once after the last
    // point instead of once per point.
    for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    // A mesh without vertices still yields a hull with one point at the origin, while its Volume
    // is 0.
    if (vertices.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    // A hull's margin is added outside its points, unlike that of the box and the cylinder, so the
    // mesh collides slightly beyond its vertices.
    hull->setMargin(BulletSetup::kMargin);
    return hull;
}

float MeshCollider::Volume(const Vector3& scale) const {
    if (vertices.empty()) return 0;
    // Seeded from the first vertex, not from zero, so a mesh lying away from the origin does not
    // get a box stretched to reach it.
    Vector3 lo = Vector3::Scale(vertices[0], scale), hi = lo;
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, Vector3::Scale(v, scale));
        hi = Vector3::Max(hi, Vector3::Scale(v, scale));
    }
    const Vector3 e = hi - lo;
    // The bounding box is near enough for spreading mass over a body's shapes.
    return e.x * e.y * e.z;
}

// ---- rigid body ----

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass);
    f.Field("drag", &Rigidbody::drag);
    f.Field("angularDrag", &Rigidbody::angularDrag);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("constraints", &Rigidbody::constraints);
    f.Field("solverIterations", &Rigidbody::solverIterations);
    f.Field("solverVelocityIterations", &Rigidbody::solverVelocityIterations);
    f.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    f.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    f.Field("sleepThreshold", &Rigidbody::sleepThreshold);
}

void Rigidbody::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
    // Pushes still waiting for a step are dropped, or they would act on the body after it is
    // enabled again.
    pendingForce_ = pendingTorque_ = pendingAcceleration_ = pendingAngularAcceleration_ = Vector3{};
    pendingImpulse_ = pendingVelocityChange_ = pendingTorqueImpulse_ = pendingAngularVelocityChange_ = Vector3{};
}

namespace {
// The Bullet body when it is dynamic there now; null when it is missing or still
// kinematic (a switch waits for the next step), so one-off pushes have to wait too.
btRigidBody* DynamicBody(PhysicsBody* b) { return b && b->inWorld && !b->kinematic ? b->body.get() : nullptr; }
}  // namespace

// Force and Acceleration are queued in the pending fields. Impulse and VelocityChange act at once
// on a dynamic body, are queued while the Bullet body is in the world but still kinematic, and go
// into the starting velocity when there is no body in the world.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Kinematic bodies go where they are moved; pushes do nothing to them.
    if (isKinematic) return;
    btRigidBody* b = DynamicBody(body_);
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse:
            // An impulse changes velocity by impulse over mass, so 6 on a mass of 2 adds 3 to the
            // starting velocity. The floor under the mass avoids a division by zero.
            if (b) b->applyCentralImpulse(ToBt(force));
            else if (LiveBody(body_)) pendingImpulse_ += force;
            else initialVelocity_ += force / std::max(mass, 1e-6f);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor, so it is multiplied in here: an
            // axis whose factor is 0 gains no speed. applyCentralImpulse applies the factor
            // itself.
            if (b) b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
            else if (LiveBody(body_)) pendingVelocityChange_ += force;
            else initialVelocity_ += force;
            break;
    }
    // Bullet does not move a sleeping body, so even a push that was only queued has to wake it.
    if (b) b->activate();
}

// The force is turned into world space with the rotation at the time of the call; turning the body
// later does not redirect a queued force.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

// Works like AddForce, except that an Impulse without a dynamic body is queued in both remaining
// cases.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = DynamicBody(body_);
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            // Needs the body's inertia: before the body exists it waits as well.
            if (b) b->applyTorqueImpulse(ToBt(torque));
            else pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            if (b) b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
            else if (LiveBody(body_)) pendingAngularVelocityChange_ += torque;
            else initialAngularVelocity_ += torque;
            break;
    }
    if (b) b->activate();
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = LiveBody(body_)) return FromBt(b->getLinearVelocity());
    return initialVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (btRigidBody* b = LiveBody(body_)) {
        // Ignored for a kinematic body in the world; one that is not there yet stores the value as
        // its starting velocity.
        if (isKinematic) return;
        b->setLinearVelocity(ToBt(v));
        // Setting zero does not wake the body, so code that stops a resting body every frame lets
        // it sleep on.
        if (v != Vector3{}) b->activate();
    } else {
        initialVelocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = LiveBody(body_)) return FromBt(b->getAngularVelocity());
    return initialAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (btRigidBody* b = LiveBody(body_)) {
        if (isKinematic) return;
        b->setAngularVelocity(ToBt(w));
        if (w != Vector3{}) b->activate();
    } else {
        initialAngularVelocity_ = w;
    }
}

Vector3 Rigidbody::position() const {
    // Bullet keeps a body's frame at its centre of mass, and principalInv leads from there back to
    // the object's origin. With the centre 0.2 above the origin and no rotation, a Bullet height
    // of 1.2 reads as 1.0.
    if (btRigidBody* b = LiveBody(body_)) return FromBt((b->getWorldTransform() * body_->principalInv).getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = LiveBody(body_)) return FromBt((b->getWorldTransform() * body_->principalInv).getRotation());
    return transform().rotation();
}

// Only records the target, so the last of several calls before it is used wins. The flag marks it
// as set because any vector, zero included, is a valid place, and it is separate from the
// rotation's so either can be moved alone.
void Rigidbody::MovePosition(const Vector3& p) {
    moveTarget_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = q;
    hasMoveRotation_ = true;
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = LiveBody(body_);
    // A body outside the world counts as asleep, and a Sleep call shows here at once, before
    // Bullet's own state has changed.
    return !b || sleepRequested_ || !b->isActive();
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    // Passing true wakes kinematic bodies as well, which a plain activate() leaves as they are.
    if (btRigidBody* b = LiveBody(body_)) b->activate(true);
}

// Leaves a request and does not touch the Bullet body; WakeUp clears the request.
void Rigidbody::Sleep() { sleepRequested_ = true; }

// ---- hinge ----

HingeJoint::~HingeJoint() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint::Describe(Fields<HingeJoint>& f) {
    f.Field("connectedBody", &HingeJoint::connectedBody);
    f.Field("anchor", &HingeJoint::anchor);
    f.Field("axis", &HingeJoint::axis);
    f.Field("autoConfigureConnectedAnchor", &HingeJoint::autoConfigureConnectedAnchor);
    f.Field("connectedAnchor", &HingeJoint::connectedAnchor);
    f.Field("enableCollision", &HingeJoint::enableCollision);
    f.Field("useLimits", &HingeJoint::useLimits);
    f.Field("limits", &HingeJoint::limits);
    f.Field("useSpring", &HingeJoint::useSpring);
    f.Field("spring", &HingeJoint::spring);
    f.Field("useMotor", &HingeJoint::useMotor);
    f.Field("motor", &HingeJoint::motor);
}

void HingeJoint::OnEnable() {
    if (auto* w = WorldOf(*this)) w->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

float HingeJoint::angle() const {
    // Reads 0 until the constraint is built, which cannot be told apart from a hinge standing at
    // angle 0.
    if (!joint_ || !joint_->constraint) return 0;
    btHingeConstraint& c = *joint_->constraint;
    return float(c.getHingeAngle()) * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    if (!joint_ || !joint_->constraint) return 0;
    btHingeConstraint& c = *joint_->constraint;
    // A Bullet hinge turns about the z axis of its frame, which is column 2. The frame is stored
    // relative to body A, so A's orientation brings the axis into world space.
    const btVector3 axis = c.getRigidBodyA().getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
    const btVector3 w = c.getRigidBodyA().getAngularVelocity() - c.getRigidBodyB().getAngularVelocity();
    // The dot product keeps only the spin about the hinge axis; a relative spin of 2 rad/s about
    // it reads as about 114.6 degrees per second.
    return float(w.dot(axis)) * Mathf::Rad2Deg;
}

// ---- game-facing access ----

namespace Physics {
// The functions below fetch the module through here on each call and keep no pointer to a world
// between calls.
PhysicsWorld& World() { return Engine::Require().Module<PhysicsWorld>(); }
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask);
}
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return World().Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) { World().IgnoreLayerCollision(layer1, layer2, ignore); }
bool GetIgnoreLayerCollision(int layer1, int layer2) { return World().GetIgnoreLayerCollision(layer1, layer2); }
Vector3 gravity() { return World().gravity(); }
void SetGravity(const Vector3& g) { World().SetGravity(g); }
}  // namespace Physics

// Collider itself is not listed because it is abstract; a new shape class needs its own line here.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CylinderCollider>();
    registry.Register<MeshCollider>();
    registry.Register<HingeJoint>();
}

}  // namespace Nabtopia::Platform
