/*
 * Runs rigid bodies, colliders, sensors and hinges in Bullet and keeps them matched to the scene's
 * transforms in every fixed step. Components register through the Add and Remove calls, which mark
 * work as dirty; Resolve later attaches the colliders and rebuilds the bodies. Simulate then
 * copies scene changes into Bullet, runs the sub-steps while gathering contacts, and writes the
 * simulated poses back. Bodies and sensors remember the transform version they last saw, which
 * tells moves made by code from the world's own writes. Step compares the gathered pairs with the
 * previous step's and calls the components' hooks last.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Nabtopia::Platform {

namespace {

// A pair of colliders that touched (or overlapped, for triggers) in this step.
struct PairState {
    // `a` is the collider with the smaller id, so a pair reads the same whichever way round Bullet
    // reports its two sides.
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vector3 relativeVelocity;  // b's velocity relative to a
    // Filled from the manifold in which a solid pair first appears in a step. Sensor overlaps
    // leave it empty.
    std::vector<ContactPoint> contacts;  // normals towards a
};

// The same key for both orders: ids 7 and 3 give 3 in the high half and 7 in the low half, as do 3
// and 7. Sorting by key therefore sorts by the smaller id, then by the larger.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// Position and rotation without scale. Shapes get the scale separately, as an argument to
// CreateShape.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Counts the object itself, so a root has depth 1 and its child 2. Null gives 0.
int DepthOf(const GameObject* g) {
    int d = 0;
    for (; g; g = g->parent()) ++d;
    return d;
}

// True for a sensor that follows no body and for a collider without a Rigidbody. A kinematic
// Rigidbody does not count as static here. The user pointer must be set; needBroadphaseCollision
// checks that before it asks.
bool IsStaticSide(const btCollisionObject* o) {
    if (o->getUserIndex() == ProxyTrigger) return static_cast<const PhysicsTrigger*>(o->getUserPointer())->follows == nullptr;
    return static_cast<const PhysicsBody*>(o->getUserPointer())->rb == nullptr;
}

// The collider behind a solid contact's side (compound child `index`), if still there.
const Collider* SolidColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() != ProxyBody || !o->getUserPointer()) return nullptr;
    auto* body = static_cast<const PhysicsBody*>(o->getUserPointer());
    // A lone shape is given to the body directly, without a compound around it, so Bullet's index
    // means nothing there and slot 0 is the collider.
    if (!body->compound) return body->children.empty() ? nullptr : body->children[0];
    return index >= 0 && index < int(body->children.size()) ? body->children[index] : nullptr;
}

// Bullet keeps one friction and restitution per object and multiplies the two sides;
// here each collider of a compound keeps its own, and a contact takes the mean of the
// two colliders' values. Called for every new or refreshed contact point.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const Collider* a = SolidColliderOf(w0->getCollisionObject(), index0);
    const Collider* b = SolidColliderOf(w1->getCollisionObject(), index1);
    // With both sides known, frictions 0.2 and 0.6 combine to 0.4, and bounciness 1 against 0
    // gives 0.5. If either collider is gone, the values Bullet combined from the two bodies stay
    // in the point.
    if (a && b) {
        cp.m_combinedFriction = btScalar(0.5f * (std::max(0.0f, a->friction) + std::max(0.0f, b->friction)));
        cp.m_combinedRestitution = btScalar(0.5f * (std::clamp(a->bounciness, 0.0f, 1.0f) + std::clamp(b->bounciness, 0.0f, 1.0f)));
    }
    return true;
}

}  // namespace

// The Bullet side of the world: its records, the passes over them and the pair filter. Bullet's
// pair cache holds a raw pointer to this object, so it has to stay at one address while the world
// exists.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& owner) : owner(owner) {
        // With this callback set, Bullet asks needBroadphaseCollision instead of comparing filter
        // groups and masks. The groups passed when bodies and sensors are added therefore do not
        // decide which pairs form.
        bullet.world.getPairCache()->setOverlapFilterCallback(this);
        // Bullet's hook is process-wide; it acts only on objects flagged for it (ours).
        gContactAddedCallback = CombineMaterials;
    }

    PhysicsWorld& owner;
    // Declared before the record vectors and so destroyed after them. That is why ~PhysicsWorld
    // takes the objects out of Bullet first: the world would otherwise be left pointing at freed
    // bodies.
    BulletSetup::WorldParts bullet;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // in creation order
    std::vector<PhysicsBody*> moving;                   // Rigidbody bodies, parents first
    bool movingDirty = false;
    std::vector<std::unique_ptr<PhysicsTrigger>> triggers;
    std::vector<std::unique_ptr<PhysicsJoint>> joints;
    // Colliders waiting for Attach. Each is listed once, guarded by its dirty_ flag.
    std::vector<Collider*> dirtyColliders;
    bool dirty = false;
    // Ids start at 1 because 0 marks a collider that has not been given one yet.
    uint32_t nextColliderId = 1;
    uint64_t nextSerial = 1;
    // Sensor pairs by PairKey: those of the previous fixed step, and those gathered so far in the
    // running one. The next line keeps the same two sets for solid pairs.
    std::unordered_map<uint64_t, PairState> overlaps, overlapsNow;
    std::unordered_map<uint64_t, PairState> touches, touchesNow;
    float stepLength = 0;

    // ---- filtering ----

    const GameObject& LayerObject(const btCollisionObject* o) const {
        // A sensor is filtered by its collider's own layer, a solid body by the layer of the
        // body's object, whatever layers its child colliders have. Raycast differs: it tests the
        // layer of the collider that was hit.
        if (o->getUserIndex() == ProxyTrigger)
            return static_cast<const PhysicsTrigger*>(o->getUserPointer())->collider->gameObject();
        return *static_cast<const PhysicsBody*>(o->getUserPointer())->object;
    }
    const PhysicsBody* BodyOf(const btCollisionObject* o) const {
        // Null for a sensor fixed in the world, so callers have to allow for it.
        if (o->getUserIndex() == ProxyTrigger) return static_cast<const PhysicsTrigger*>(o->getUserPointer())->follows;
        return static_cast<const PhysicsBody*>(o->getUserPointer());
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Objects that carry no record of ours form no pairs. The casts below rely on this check.
        if (!a->getUserPointer() || !b->getUserPointer()) return false;
        const bool trigA = a->getUserIndex() == ProxyTrigger, trigB = b->getUserIndex() == ProxyTrigger;
        // Something has to carry a body; static colliders never meet each other.
        if (IsStaticSide(a) && IsStaticSide(b)) return false;
        const PhysicsBody* ba = BodyOf(a);
        const PhysicsBody* bb = BodyOf(b);
        // A sensor does not report the solid colliders of the body it follows, nor other sensors
        // on that body. Two null bodies are not a match.
        if (ba && ba == bb) return false;
        // Solid pairs need a dynamic side: kinematic and static bodies do not push each other.
        if (!trigA && !trigB) {
            // For example, a kinematic door and a static wall form no solid pair, while the same
            // door and a sensor in the world do, because sensor pairs skip this test.
            const bool dynA = ba && ba->rb && !ba->kinematic;
            const bool dynB = bb && bb->rb && !bb->kinematic;
            if (!dynA && !dynB) return false;
        }
        return !owner.GetIgnoreLayerCollision(LayerObject(a).layer(), LayerObject(b).layer());
    }

    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == ProxyTrigger) return static_cast<const PhysicsTrigger*>(o->getUserPointer())->collider;
        auto* body = static_cast<const PhysicsBody*>(o->getUserPointer());
        if (!body->compound) return body->children.empty() ? nullptr : body->children[0];
        // Contacts and ray hits can carry -1 or an index from before a change, so the index is
        // checked against the current list. A slot inside the list may still hold null after
        // Detach.
        if (childIndex < 0 || childIndex >= int(body->children.size())) return nullptr;
        return body->children[childIndex];
    }

    // ---- structure ----

    void MarkDirty(Collider& c) {
        // Already queued: a second entry would make Resolve attach the collider twice.
        if (c.dirty_) return;
        c.dirty_ = true;
        dirtyColliders.push_back(&c);
        dirty = true;
    }
    void MarkDirty(PhysicsBody& b) {
        b.dirty = true;
        dirty = true;
        // A hinge's frames are given to Bullet relative to the body's principal frame, which a
        // rebuild can change. The constraint is dropped now and made again by SyncFromScene.
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) DropConstraint(*j);
    }

    Rigidbody* FindAttachedBody(const Collider& c) const {
        // Walks up from the collider's own object, so the nearest Rigidbody registered here wins
        // over one further up. One without a body record is passed over.
        for (const GameObject* g = &c.gameObject(); g; g = g->parent())
            if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->body_) return rb;
        return nullptr;
    }

    // Makes an empty, dirty record that enters Bullet's world later, in Rebuild. A null `rb` makes
    // a static body for a single collider. The returned reference stays valid until DestroyBody,
    // since the vector owns the record through a pointer.
    PhysicsBody& NewBody(Rigidbody* rb, GameObject& object) {
        auto b = std::make_unique<PhysicsBody>();
        b->rb = rb;
        b->object = &object;
        b->serial = nextSerial++;
        b->depth = DepthOf(&object);
        // No mass, motion state or shape yet: Rebuild supplies mass and shape, and poses are
        // copied by hand in SyncFromScene and WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(b.get());
        b->body->setUserIndex(ProxyBody);
        // Without this flag Bullet would not call CombineMaterials for the body's contacts. Later
        // changes to the flags have to keep this bit.
        b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        PhysicsBody& ref = *b;
        bodies.push_back(std::move(b));
        if (rb) {
            moving.push_back(&ref);
            movingDirty = true;
        }
        MarkDirty(ref);
        return ref;
    }

    // Bodies resting on one that leaves the world (or is rebuilt) fall instead of
    // sleeping on in mid-air.
    void WakeTouching(const btCollisionObject* o) {
        // Contacts are found through the dispatcher's manifolds, so this has to run while the body
        // is still in the world.
        btDispatcher& d = *bullet.world.getDispatcher();
        for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            // The opposite side of a manifold that involves `o`, or null for a manifold between
            // two other objects.
            const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
            if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
        }
    }

    // Frees the record, so `b` and pointers to it are invalid afterwards. Callers first clear or
    // drop the collider links that still lead here.
    void DestroyBody(PhysicsBody& b) {
        if (b.inWorld) {
            // Before the removal, because Bullet discards the contact manifolds along with the
            // body's pairs.
            WakeTouching(b.body.get());
            bullet.world.removeRigidBody(b.body.get());
        }
        // Constraints hold references to their btRigidBody, so they go before the body is freed.
        // The joint records survive as dirty and can be built again.
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) DropConstraint(*j);
        for (auto& j : joints) {
            if (j->a == &b) j->a = nullptr;
            if (j->b == &b) j->b = nullptr;
        }
        std::erase(moving, &b);
        std::erase_if(bodies, [&](auto& p) { return p.get() == &b; });
    }

    void DestroyTrigger(PhysicsTrigger& t) {
        if (t.inWorld) bullet.world.removeCollisionObject(&t.object);
        std::erase_if(triggers, [&](auto& p) { return p.get() == &t; });
    }

    // Takes the collider out of whatever holds it now.
    void Detach(Collider& c) {
        if (c.owner_) {
            PhysicsBody& b = *c.owner_;
            // The slot is emptied, not erased. The compound in Bullet keeps its numbering until
            // the next Rebuild, and shifting the list would make later child indices name the
            // wrong collider.
            for (auto& slot : b.children)
                if (slot == &c) slot = nullptr;
            c.owner_ = nullptr;
            // A static body exists for this one collider and goes with it. A Rigidbody's body
            // stays, even with no colliders left, and is rebuilt.
            if (!b.rb) DestroyBody(b);
            else MarkDirty(b);
        }
        if (c.trigger_) {
            DestroyTrigger(*c.trigger_);
            c.trigger_ = nullptr;
        }
        c.attached_ = nullptr;
        c.childIndex_ = -1;
    }

    // Gives the collider a place according to its present settings: a sensor of its own, a slot in
    // the nearest Rigidbody's body, or a new static body. Detaching first makes it usable for new
    // and for changed colliders alike.
    void Attach(Collider& c) {
        Detach(c);
        Rigidbody* rb = FindAttachedBody(c);
        c.attached_ = rb;
        if (c.isTrigger) {
            auto t = std::make_unique<PhysicsTrigger>();
            t->collider = &c;
            // The followed body may itself still wait for its rebuild, so the placement below can
            // use an outdated principal frame. Rebuild places the body's sensors again at its end.
            t->follows = rb ? rb->body_ : nullptr;
            Vector3 center;
            const Transform& tr = c.transform();
            t->shape.reset(c.CreateShape(tr.lossyScale(), center));
            t->offset = btTransform(btQuaternion::getIdentity(), ToBt(center));
            t->object.setCollisionShape(t->shape.get());
            t->object.setUserPointer(t.get());
            t->object.setUserIndex(ProxyTrigger);
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // A sensor on a body is moved by hand in each sub-step and so counts as kinematic. One
            // in the world is static.
            flags |= t->follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            t->object.setCollisionFlags(flags);
            PlaceTrigger(*t);
            t->syncedVersion = tr.version();
            bullet.world.addCollisionObject(&t->object, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            // Sensors stay awake: one that sleeps next to a sleeping body would never
            // notice it (Bullet skips pairs where both sides sleep).
            t->object.forceActivationState(ACTIVE_TAG);
            t->inWorld = true;
            c.trigger_ = t.get();
            triggers.push_back(std::move(t));
            return;
        }
        // Solid colliders under one Rigidbody share its body. Without a Rigidbody the collider
        // gets a static body to itself.
        PhysicsBody& b = rb ? *rb->body_ : NewBody(nullptr, c.gameObject());
        c.owner_ = &b;
        b.children.push_back(&c);
        MarkDirty(b);
    }

    // Sensor pose from its collider's transform, relative to the followed body.
    void PlaceTrigger(PhysicsTrigger& t) {
        const btTransform world = PoseOf(t.collider->transform()) * t.offset;
        if (t.follows) {
            // Worked out from the two scene transforms and not from Bullet's pose, so the offset
            // is right even while a kinematic body has yet to travel to its new place.
            // BeforeSubStep reuses it as the body moves.
            t.local = (PoseOf(t.follows->object->transform()) * t.follows->principal).inverse() * world;
            t.object.setWorldTransform(t.follows->body->getWorldTransform() * t.local);
        } else {
            t.object.setWorldTransform(world);
        }
    }

    // Makes shape, mass frame and settings afresh from the attached colliders and puts the body
    // back into the world. The btRigidBody itself is kept, and with it the current velocity. A
    // static body with no collider left is destroyed here, so callers must not use `b` afterwards
    // without checking.
    void Rebuild(PhysicsBody& b) {
        b.dirty = false;
        // Closes the gaps left by Detach. From here on, positions in `children` and in the new
        // shape agree again.
        std::erase(b.children, nullptr);
        if (!b.rb && b.children.empty()) {
            DestroyBody(b);
            return;
        }
        // Taken out for the change, so that Bullet drops pairs and contacts made with the old
        // shape.
        if (b.inWorld) {
            WakeTouching(b.body.get());
            bullet.world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        const btTransform objectPose = PoseOf(b.object->transform());
        const btTransform toObject = objectPose.inverse();
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<btTransform> locals;
        std::vector<btScalar> volumes;
        for (Collider* c : b.children) {
            Vector3 center;
            const Transform& t = c->transform();
            shapes.emplace_back(c->CreateShape(t.lossyScale(), center));
            // The shape's pose in the body's object frame: world pose of the collider, its centre
            // offset, then back through the object's pose.
            locals.push_back(toObject * PoseOf(t) * btTransform(btQuaternion::getIdentity(), ToBt(center)));
            // The floor keeps the total above zero, so the shares of mass computed below stay
            // defined for flat or empty shapes.
            volumes.push_back(std::max<btScalar>(c->Volume(t.lossyScale()), btScalar(1e-9)));
            c->childVersion_ = t.version();
        }
        // The old shapes can be freed here because the body is out of the world, and it receives
        // its new shape before it goes back in.
        b.childShapes.clear();
        b.shape.reset();
        b.compound = false;
        const btScalar unitMass = 1;
        if (shapes.empty()) {
            // A body without colliders still moves under forces and joints.
            b.shape = std::make_unique<btEmptyShape>();
            b.principal.setIdentity();
            b.unitInertia = btVector3(1, 1, 1) * btScalar(1.0 / 6.0);
        } else if (shapes.size() == 1) {
            // One shape needs no compound: its offset and rotation become the body frame itself.
            // WriteBack undoes this through principalInv.
            b.principal = locals[0];
            b.shape = std::move(shapes[0]);
            b.shape->calculateLocalInertia(unitMass, b.unitInertia);
            b.children[0]->childIndex_ = 0;
        } else {
            // Mass spread by volume; the body frame sits at the centre of mass on the
            // principal axes, as Bullet's solver expects.
            btCompoundShape probe(false, int(shapes.size()));
            btScalar total = 0;
            for (auto v : volumes) total += v;
            std::vector<btScalar> masses;
            for (size_t i = 0; i < shapes.size(); ++i) {
                probe.addChildShape(locals[i], shapes[i].get());
                // Shares of a total mass of 1: volumes 1 and 3 give 0.25 and 0.75. ApplySettings
                // multiplies the resulting inertia by the real mass, so a change of mass needs no
                // rebuild.
                masses.push_back(volumes[i] / total);
            }
            probe.calculatePrincipalAxisTransform(masses.data(), b.principal, b.unitInertia);
            // Above eight children the compound gets a bounding tree to search. With fewer, Bullet
            // tests the children one after another.
            auto compound = std::make_unique<btCompoundShape>(shapes.size() > 8, int(shapes.size()));
            const btTransform inv = b.principal.inverse();
            for (size_t i = 0; i < shapes.size(); ++i) {
                // Children are added in list order, which makes the child index in contacts equal
                // to the index in `children`. Their poses are moved from the object frame into the
                // principal frame.
                compound->addChildShape(inv * locals[i], shapes[i].get());
                b.children[i]->childIndex_ = int(i);
            }
            // The compound does not own its children, so the body keeps them alive next to it.
            b.childShapes = std::move(shapes);
            b.shape = std::move(compound);
            b.compound = true;
        }
        b.principalInv = b.principal.inverse();
        b.body->setCollisionShape(b.shape.get());
        const btTransform pose = objectPose * b.principal;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        MarkSynced(b);
        // Contacts take each collider's own values (CombineMaterials); these stand for
        // a side whose collider is gone until the next rebuild.
        if (!b.children.empty()) {
            b.body->setFriction(b.children[0]->friction);
            b.body->setRestitution(b.children[0]->bounciness);
        }
        if (b.rb) {
            // Forced, since the new shape changes inertia and the values for fast motion even
            // where no field of the Rigidbody changed. The returned flag is not needed, as the
            // body is inserted below anyway.
            ApplySettings(b, true);
            // The start velocity is handed over once and then cleared. A later rebuild, say after
            // a collider was added, keeps the velocity the body has by then.
            if (b.rb->initialVelocity_ != Vector3{} || b.rb->initialAngularVelocity_ != Vector3{}) {
                b.body->setLinearVelocity(ToBt(b.rb->initialVelocity_));
                b.body->setAngularVelocity(ToBt(b.rb->initialAngularVelocity_));
                b.rb->initialVelocity_ = b.rb->initialAngularVelocity_ = Vector3{};
            }
        } else {
            b.body->setMassProps(0, btVector3(0, 0, 0));
            b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        }
        bullet.world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
        if (b.rb) {
            b.body->activate(true);
            if (!b.kinematic && !b.gravity) b.body->setGravity(btVector3(0, 0, 0));
        }
        // Attach may have placed these against the previous principal frame.
        for (auto& t : triggers)
            if (t->follows == &b) PlaceTrigger(*t);
    }

    // Copies the Rigidbody's fields into Bullet where they changed. Returns whether the
    // body has to be re-inserted (kinematic switched).
    bool ApplySettings(PhysicsBody& b, bool force) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        bool reinsert = false;
        // Bullet treats a mass of 0 as immovable, so a dynamic body keeps at least a tiny mass.
        const float mass = std::max(rb.mass, 1e-6f);
        if (force || rb.isKinematic != b.kinematic || mass != b.mass) {
            reinsert = rb.isKinematic != b.kinematic;
            b.kinematic = rb.isKinematic;
            b.mass = mass;
            // Read before setMassProps and written back after it: a mass of 0 makes Bullet set the
            // static flag, and the write replaces it with the kinematic one. The other flags, such
            // as the one for CombineMaterials, pass through.
            int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
            if (b.kinematic) {
                body.setMassProps(0, btVector3(0, 0, 0));
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            } else {
                body.setMassProps(mass, b.unitInertia * mass);
            }
            body.setCollisionFlags(flags);
            body.updateInertiaTensor();
        }
        // A switch between kinematic and dynamic counts as well, because a kinematic body was
        // given zero gravity. This comes after the mass, which Bullet uses to turn the
        // acceleration into a force.
        if (force || rb.useGravity != b.gravity || reinsert) {
            b.gravity = rb.useGravity;
            body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(b.gravity && !b.kinematic ? bullet.world.getGravity() : btVector3(0, 0, 0));
        }
        if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            // Bullet scales velocity by (1 - damping)^dt; exp(-drag dt) matches a drag
            // coefficient per second.
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            // A drag of 1 gives a damping of about 0.632; over a step of 0.02 s the speed is
            // scaled by 0.368^0.02, about 0.98, which equals exp(-0.02). Negative drag counts as
            // 0.
            body.setDamping(btScalar(1 - std::exp(-std::max(0.0f, rb.drag))),
                            btScalar(1 - std::exp(-std::max(0.0f, rb.angularDrag))));
        }
        if (force || rb.constraints != b.constraints) {
            b.constraints = rb.constraints;
            const int c = rb.constraints;
            body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
            // The factors act on later impulses only. Spin already present about a newly frozen
            // axis has to be taken out by hand, and the same goes for the linear velocity below.
            if (c & FreezeRotation) {
                btVector3 w = body.getAngularVelocity() * body.getAngularFactor();
                body.setAngularVelocity(w);
            }
            if (c & FreezePosition) body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        }
        if (force || int(rb.collisionDetectionMode) != b.ccd) {
            b.ccd = int(rb.collisionDetectionMode);
            if (rb.collisionDetectionMode == CollisionDetectionMode::Discrete) {
                body.setCcdMotionThreshold(0);
            } else {
                // Sizes come from the thinnest side of the shape's box: 0.2 gives a motion
                // threshold of 0.1 and a swept sphere of radius 0.08. Bullet sweeps the sphere
                // when a step moves the body further than the threshold.
                btVector3 lo, hi;
                b.shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                const btScalar extent = std::max<btScalar>(btScalar(1e-3), std::min({e.x(), e.y(), e.z()}));
                body.setCcdMotionThreshold(extent * btScalar(0.5));
                body.setCcdSweptSphereRadius(extent * btScalar(0.4));
            }
        }
        if (force || rb.sleepThreshold != b.sleep) {
            b.sleep = rb.sleepThreshold;
            BulletSetup::SetSleepEnergy(body, rb.sleepThreshold, b.unitInertia);
        }
        // Solver passes. The two counts (position passes that resolve joints and
        // penetration, velocity passes that settle the speeds after them) have one
        // counterpart in Bullet: its sequential-impulse loop of m_numIterations passes,
        // each relaxing contacts, joints and friction in velocity, with the split-impulse
        // position correction run for as many passes again. So a body asks for the sum
        // of its two counts (the game's qualities give 8, 6 and 4) in every sub-step;
        // IslandIterationSolver gives each solver batch (Bullet groups small islands)
        // the largest request among its bodies, and Bullet's world default otherwise.
        body.setUserIndex2(std::max(1, rb.solverIterations) + std::max(0, rb.solverVelocityIterations));
        return reinsert;
    }

    // Applies the queued changes in two passes: first colliders to bodies, then one rebuild for
    // each dirty body. Five new colliders on one Rigidbody thus cost one rebuild. It runs before a
    // simulation, a ray cast and the statistics, so these see colliders added since the last step.
    void Resolve() {
        if (!dirty) return;
        dirty = false;
        // Moved out first, so that a mark made while the loop runs lands in the fresh list and not
        // in the one being walked.
        auto cols = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (Collider* c : cols) {
            c->dirty_ = false;
            Attach(*c);
        }
        for (size_t i = 0; i < bodies.size();) {
            PhysicsBody* b = bodies[i].get();
            if (b->dirty) {
                Rebuild(*b);
                // Rebuild erased this body and the next one moved into its slot, so the index
                // stays. If it was the last, the loop ends by itself.
                if (i < bodies.size() && bodies[i].get() != b) continue;  // destroyed
            }
            ++i;
        }
        if (movingDirty) {
            movingDirty = false;
            // Parents before children, as WriteBack needs, and creation order among equals, so
            // that the order does not depend on addresses.
            std::sort(moving.begin(), moving.end(), [](const PhysicsBody* x, const PhysicsBody* y) {
                return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
            });
        }
    }

    // ---- joints ----

    void DropConstraint(PhysicsJoint& j) {
        // Also usable without a constraint; then it just marks the joint for building.
        if (j.constraint) {
            bullet.world.removeConstraint(j.constraint.get());
            j.constraint.reset();
        }
        j.dirty = true;
    }

    // The zero angle is the relative pose now; the frames are kept with the joint so
    // that switching it off and on again keeps them.
    static void Capture(HingeJoint& hj, const Rigidbody* rbB) {
        const Transform& ta = hj.transform();
        const btTransform poseA = PoseOf(ta);
        // An axis too short to normalise falls back to the right vector.
        Vector3 axis = hj.axis.Magnitude() > 1e-6f ? hj.axis.Normalized() : Vector3::Right();
        const btVector3 anchorWorld = ToBt(ta.TransformPoint(hj.anchor));
        btVector3 z = ToBt(axis), x, y;
        btPlaneSpace1(z, x, y);
        // The axis becomes the third column, which Bullet's hinge turns about; DriveJoint reads it
        // back as column 2. The constructor takes rows, hence the interleaved order.
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        const btTransform frameA(basis, poseA.inverse() * anchorWorld);
        const btMatrix3x3 worldBasis = poseA.getBasis() * basis;
        btVector3 anchorB;
        if (hj.autoConfigureConnectedAnchor) {
            // The computed anchor is written back to the public field, so turning the automatic
            // setting off later keeps the same point.
            hj.connectedAnchor = rbB ? rbB->transform().InverseTransformPoint(FromBt(anchorWorld)) : FromBt(anchorWorld);
            anchorB = anchorWorld;
        } else {
            anchorB = rbB ? ToBt(rbB->transform().TransformPoint(hj.connectedAnchor)) : ToBt(hj.connectedAnchor);
        }
        // Both frames share one world orientation at this moment, which is what makes the hinge
        // read 0 here. A door captured at 30 degrees reads 15 once it has turned to 45 about its
        // axis.
        const btTransform worldFrame(worldBasis, anchorB);
        const btTransform frameB = rbB ? PoseOf(rbB->transform()).inverse() * worldFrame : worldFrame;
        hj.captured_ = true;
        hj.capturedConnected_ = rbB;
        hj.capturedAxis_ = hj.axis;
        hj.capturedAnchor_ = hj.anchor;
        // Taken after the automatic anchor was stored above. Otherwise BuildJoint would see a
        // difference and capture again as soon as the automatic setting is turned off.
        hj.capturedConnectedAnchor_ = hj.connectedAnchor;
        hj.frameAPosition_ = FromBt(frameA.getOrigin());
        hj.frameARotation_ = FromBt(frameA.getRotation());
        hj.frameBPosition_ = FromBt(frameB.getOrigin());
        hj.frameBRotation_ = FromBt(frameB.getRotation());
    }

    // Makes the Bullet constraint from the captured frames. When a needed body is not ready it
    // returns with the joint still dirty, and SyncFromScene tries again in the next step.
    void BuildJoint(PhysicsJoint& j) {
        HingeJoint& hj = *j.joint;
        Rigidbody* rbA = hj.GetComponent<Rigidbody>();
        Rigidbody* rbB = hj.connectedBody.get();
        if (!rbA || !rbA->body_ || !rbA->body_->inWorld) {
            if (!rbA && !j.warned) {
                j.warned = true;
                Log::Warning("HingeJoint on \"", hj.gameObject().Path(), "\" has no Rigidbody on its object");
            }
            return;
        }
        if (rbB && (!rbB->body_ || !rbB->body_->inWorld)) return;
        j.dirty = false;
        // The stored zero pose is reused unless the connected body, axis or anchor differs from
        // the capture. The connected anchor counts only when it is set by hand, since the
        // automatic one is an output.
        const bool recapture = !hj.captured_ || hj.capturedConnected_ != rbB || hj.capturedAxis_ != hj.axis ||
                               hj.capturedAnchor_ != hj.anchor ||
                               (!hj.autoConfigureConnectedAnchor && hj.capturedConnectedAnchor_ != hj.connectedAnchor);
        if (recapture) Capture(hj, rbB);
        j.frameA = btTransform(ToBt(hj.frameARotation_), ToBt(hj.frameAPosition_));
        j.frameB = btTransform(ToBt(hj.frameBRotation_), ToBt(hj.frameBPosition_));
        j.capturedConnected = rbB;
        j.a = rbA->body_;
        j.b = rbB ? rbB->body_ : nullptr;
        // Captured frames are relative to the objects, Bullet's to the principal frames, so they
        // are converted at each build. That way a rebuilt body with a new centre of mass keeps its
        // hinge point.
        const btTransform fa = j.a->principalInv * j.frameA;
        if (j.b)
            j.constraint = std::make_unique<btHingeConstraint>(*j.a->body, *j.b->body, fa, j.b->principalInv * j.frameB);
        else
            j.constraint = std::make_unique<btHingeConstraint>(*j.a->body, btTypedConstraint::getFixedBody(), fa, j.frameB);
        // The record and Bullet both start without limits (low above high means free). DriveJoint
        // then notices a difference and sends the limits in the first sub-step.
        j.limitsOn = false;
        j.constraint->setLimit(1, -1);
        bullet.world.addConstraint(j.constraint.get(), !hj.enableCollision);
        j.a->body->activate(true);
        if (j.b) j.b->body->activate(true);
    }

    // Motor, free spin, limits and spring for the coming sub-step.
    void DriveJoint(PhysicsJoint& j, btScalar h) {
        HingeJoint& hj = *j.joint;
        btHingeConstraint& c = *j.constraint;
        // The hinge axis in world space, from body A's current pose, so it follows the body.
        const btVector3 axisWorld = j.a->body->getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
        const btVector3 wb = j.b ? j.b->body->getAngularVelocity() : btVector3(0, 0, 0);
        // Spin of A relative to B about the axis, in radians per second and positive in the
        // direction of a growing angle. Without a second body B counts as still.
        const btScalar relative = (j.a->body->getAngularVelocity() - wb).dot(axisWorld);
        if (hj.useMotor) {
            const btScalar target = hj.motor.targetVelocity * Mathf::Deg2Rad;
            bool drive = true;
            // Free spin lets go once the body turns at least as fast as asked: with a target of 90
            // degrees per second and a speed of 120, the motor is off for this sub-step. In the
            // direction of a negative target the comparison is reversed.
            if (hj.motor.freeSpin && ((target > 0 && relative >= target) || (target < 0 && relative <= target))) drive = false;
            // The motor's limit is an impulse per solver step: torque times step length.
            c.enableAngularMotor(drive, target, std::max(0.0f, hj.motor.force) * h);
            if (drive) {
                j.a->body->activate();
                if (j.b) j.b->body->activate();
            }
        } else if (c.getEnableAngularMotor()) {
            c.enableMotor(false);
        }
        const bool limits = hj.useLimits;
        // Limits go to Bullet only when they differ from what it was last given. The stored values
        // are in degrees, as in the component.
        if (limits != j.limitsOn || (limits && (hj.limits.min != j.limitMin || hj.limits.max != j.limitMax))) {
            j.limitsOn = limits;
            j.limitMin = hj.limits.min;
            j.limitMax = hj.limits.max;
            if (limits)
                c.setLimit(hj.limits.min * Mathf::Deg2Rad, hj.limits.max * Mathf::Deg2Rad, btScalar(0.9), btScalar(0.3),
                           btScalar(1.0));
            else
                c.setLimit(1, -1);
        }
        if (hj.useSpring && (hj.spring.spring != 0 || hj.spring.damper != 0)) {
            const btScalar angle = c.getHingeAngle();
            // With a spring of 2, a target of 90 degrees and an angle of 0 at rest, the torque is
            // 2 * 1.571, about 3.14, towards the target. The damper works against the relative
            // speed. The second body receives the opposite torque.
            const btScalar torque = hj.spring.spring * (hj.spring.targetPosition * Mathf::Deg2Rad - angle) -
                                    hj.spring.damper * relative;
            j.a->body->applyTorque(axisWorld * torque);
            if (j.b) j.b->body->applyTorque(-axisWorld * torque);
            j.a->body->activate();
        }
    }

    // ---- stepping ----

    static void MarkSynced(PhysicsBody& b) {
        // Records the transform as already known to Bullet. Leaving this out after a write of our
        // own would make the next step take that write for a move by code.
        const Transform& t = b.object->transform();
        b.syncedVersion = t.version();
        b.syncedLocalPosition = t.localPosition();
        b.syncedLocalRotation = t.localRotation();
    }

    // A dynamic body hinged to a kinematic body and carried along by the same ancestor's
    // move (a rope end hanging from a wound rope) follows through its hinge: teleported
    // with the ancestor, it would move twice (the jump and the speed the hinge gave it)
    // and run ahead of what it hangs from. Bodies hinged to such a body follow the same way.
    void FindCarried() {
        for (auto& up : bodies) up->carried = false;
        auto ancestorMoved = [](const PhysicsBody* b) {
            // Kinematic and static bodies do not qualify; they take their pose from the scene
            // directly.
            if (!b || !b->rb || b->kinematic || !b->inWorld) return false;
            const Transform& t = b->object->transform();
            return t.version() != b->syncedVersion && t.localPosition() == b->syncedLocalPosition &&
                   t.localRotation() == b->syncedLocalRotation && b->object->parent();
        };
        auto leads = [](const PhysicsBody* p) {
            return p && p->inWorld && (p->carried || (p->kinematic && p->object->transform().version() != p->syncedVersion));
        };
        // Repeats until a pass marks nothing, because a chain can be listed in any order: with a
        // kinematic K, B hinged to K and C hinged to B, C can be marked only after B. Marks are
        // not taken back during the search, so it ends.
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& j : joints) {
                if (!j->constraint || !j->a || !j->b) continue;
                for (auto [self, other] : {std::pair{j->a, j->b}, std::pair{j->b, j->a}}) {
                    if (self->carried || !leads(other) || !ancestorMoved(self)) continue;
                    self->carried = changed = true;
                }
            }
        }
    }

    // Brings Bullet up to date before the sub-steps: bodies first, then sensors, which are placed
    // relative to them, and joints last, since a hinge needs its bodies inserted and posed.
    void SyncFromScene(int subSteps) {
        // Has to come before the loop, which updates the synced versions that the search compares.
        FindCarried();
        for (auto& up : bodies) {
            PhysicsBody& b = *up;
            if (!b.inWorld) continue;
            b.moving = false;
            const Transform& t = b.object->transform();
            if (!b.rb) {
                // A static body that did not move costs one comparison; a moved one is refitted in
                // the broadphase here.
                if (t.version() != b.syncedVersion) {
                    b.syncedVersion = t.version();
                    b.body->setWorldTransform(PoseOf(t) * b.principal);
                    bullet.world.updateSingleAabb(b.body.get());
                }
                continue;
            }
            Rigidbody& rb = *b.rb;
            // The pair filter treats kinematic and dynamic bodies differently, so after a switch
            // the body is inserted again to have its pairs judged anew.
            if (ApplySettings(b, false)) {
                WakeTouching(b.body.get());
                bullet.world.removeRigidBody(b.body.get());
                bullet.world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
                if (!b.kinematic && !b.gravity) b.body->setGravity(btVector3(0, 0, 0));
                b.body->activate(true);
            }
            // Solid colliders on child objects that code moved relative to the body.
            if (b.compound) {
                bool changed = false;
                for (Collider* c : b.children) {
                    // A collider on the body's own object cannot move relative to it, and an
                    // unchanged version means that nothing moved.
                    if (!c || &c->gameObject() == b.object || c->transform().version() == c->childVersion_) continue;
                    c->childVersion_ = c->transform().version();
                    Vector3 center;
                    std::unique_ptr<btCollisionShape> probe(c->CreateShape(c->transform().lossyScale(), center));
                    const btTransform local = b.principalInv * PoseOf(t).inverse() * PoseOf(c->transform()) *
                                              btTransform(btQuaternion::getIdentity(), ToBt(center));
                    auto* compound = static_cast<btCompoundShape*>(b.shape.get());
                    const btTransform& old = compound->getChildTransform(c->childIndex_);
                    // The version also changes when the body's whole hierarchy moves, which leaves
                    // the child where it was in the body frame. Comparing the local poses filters
                    // those cases out.
                    if (!(old.getOrigin() - local.getOrigin()).fuzzyZero() ||
                        old.getRotation().angleShortestPath(local.getRotation()) > 1e-4f) {
                        // The `false` puts off the compound's bounding box, which is recalculated
                        // once after the loop.
                        compound->updateChildTransform(c->childIndex_, local, false);
                        changed = true;
                    }
                }
                if (changed) static_cast<btCompoundShape*>(b.shape.get())->recalculateLocalAabb();
            }
            const bool codeMoved = t.version() != b.syncedVersion;
            if (b.kinematic) {
                btTransform target = b.body->getWorldTransform();
                if (codeMoved || rb.hasMovePosition_ || rb.hasMoveRotation_) {
                    // Starts from the pose that code set, or else from the current one converted
                    // to the object frame. A requested position or rotation then replaces just its
                    // own part, so moving the position alone keeps the rotation.
                    btTransform objectTarget = codeMoved ? PoseOf(t) : target * b.principalInv;
                    if (rb.hasMovePosition_) objectTarget.setOrigin(ToBt(rb.moveTarget_));
                    if (rb.hasMoveRotation_) objectTarget.setRotation(ToBt(rb.moveRotation_));
                    target = objectTarget * b.principal;
                }
                b.from = b.body->getWorldTransform();
                b.to = target;
                // Tiny differences count as standing still, so the body is neither woken nor
                // written back.
                b.moving = !(b.from.getOrigin() - b.to.getOrigin()).fuzzyZero() ||
                           b.from.getRotation().angleShortestPath(b.to.getRotation()) > 1e-6f;
                if (b.moving) b.body->activate(true);
                if (codeMoved) MarkSynced(b);
            } else if (b.carried && !rb.hasMovePosition_ && !rb.hasMoveRotation_) {
                // Its hinge brings it along; the scene sees the simulated pose after the step.
                MarkSynced(b);
                b.body->activate(true);
            } else {
                if (codeMoved || rb.hasMovePosition_ || rb.hasMoveRotation_) {
                    // A pose set by code (or a move of a dynamic body) teleports it.
                    btTransform objectPose = PoseOf(t);
                    // Without a move by code the simulated pose is the base, so a requested
                    // position alone keeps the simulated rotation.
                    if (!codeMoved) objectPose = b.body->getWorldTransform() * b.principalInv;
                    if (rb.hasMovePosition_) objectPose.setOrigin(ToBt(rb.moveTarget_));
                    if (rb.hasMoveRotation_) objectPose.setRotation(ToBt(rb.moveRotation_));
                    const btTransform pose = objectPose * b.principal;
                    // Both transforms are set, so the jump leaves nothing to interpolate from the
                    // old place. The velocity is left as it was.
                    b.body->setWorldTransform(pose);
                    b.body->setInterpolationWorldTransform(pose);
                    b.body->activate(true);
                    MarkSynced(b);
                }
            }
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            // Impulses and velocity changes act once per fixed step, here; forces and
            // accelerations are applied in each sub-step by BeforeSubStep. For a kinematic body
            // they are discarded below.
            if (!b.kinematic && (rb.pendingImpulse_ != Vector3{} || rb.pendingVelocityChange_ != Vector3{} ||
                                 rb.pendingTorqueImpulse_ != Vector3{} || rb.pendingAngularVelocityChange_ != Vector3{})) {
                btRigidBody& body = *b.body;
                body.applyCentralImpulse(ToBt(rb.pendingImpulse_));
                // Setting a velocity bypasses Bullet's axis factors, so frozen axes are masked by
                // hand. The impulse calls apply the factors themselves.
                body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.pendingVelocityChange_) * body.getLinearFactor());
                body.applyTorqueImpulse(ToBt(rb.pendingTorqueImpulse_));
                body.setAngularVelocity(body.getAngularVelocity() +
                                        ToBt(rb.pendingAngularVelocityChange_) * body.getAngularFactor());
                body.activate(true);
            }
            rb.pendingImpulse_ = rb.pendingVelocityChange_ = rb.pendingTorqueImpulse_ = rb.pendingAngularVelocityChange_ =
                Vector3{};
            // Last, so that a sleep request overrides the velocity from impulses given in the same
            // step.
            if (rb.sleepRequested_) {
                rb.sleepRequested_ = false;
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                b.body->forceActivationState(ISLAND_SLEEPING);
            }
            // Kept for WriteBack: a body that falls asleep during the sub-steps still needs its
            // final pose written.
            b.wasActive = b.body->isActive();
        }
        for (auto& t : triggers) {
            // A followed sensor is placed again in each step, since its own object may have moved
            // within the body.
            if (t->follows) {
                PlaceTrigger(*t);
            } else if (t->collider->transform().version() != t->syncedVersion) {
                t->syncedVersion = t->collider->transform().version();
                PlaceTrigger(*t);
                bullet.world.updateSingleAabb(&t->object);
            }
        }
        for (auto& j : joints) {
            // A changed connected body makes the old constraint invalid. The check stands before
            // the build, so the replacement is made in the same step.
            if (j->constraint && j->capturedConnected != j->joint->connectedBody.get()) DropConstraint(*j);
            if (j->dirty) BuildJoint(*j);
        }
        (void)subSteps;
    }

    void BeforeSubStep(int index, int count, btScalar h) {
        // The share of the way covered at the end of this sub-step: with four sub-steps 0.25, 0.5,
        // 0.75 and 1. The last one lands on the target.
        const btScalar f = btScalar(index + 1) / btScalar(count);
        for (PhysicsBody* b : moving) {
            if (!b->inWorld) continue;
            btRigidBody& body = *b->body;
            if (b->kinematic) {
                if (b->moving) {
                    btTransform t;
                    t.setOrigin(b->from.getOrigin().lerp(b->to.getOrigin(), f));
                    t.setRotation(b->from.getRotation().slerp(b->to.getRotation(), f));
                    body.setWorldTransform(t);
                }
                // The average speed over the whole fixed step: 0.1 units in 0.02 s gives 5 per
                // second. ScanContacts uses it as the body's velocity.
                b->preVelocity = b->moving ? (b->to.getOrigin() - b->from.getOrigin()) / (h * count) : btVector3(0, 0, 0);
                continue;
            }
            Rigidbody& rb = *b->rb;
            // Bullet clears the accumulated forces after each stepSimulation, so they are given
            // again for each sub-step. WriteBack clears the pending values once the fixed step is
            // over.
            if (rb.pendingForce_ != Vector3{} || rb.pendingTorque_ != Vector3{}) {
                body.applyCentralForce(ToBt(rb.pendingForce_));
                body.applyTorque(ToBt(rb.pendingTorque_));
            }
            // Independent of mass: an acceleration of 10 over four sub-steps of 0.005 s adds 0.05
            // each time, 0.2 in all, as one step of 0.02 s would.
            if (rb.pendingAcceleration_ != Vector3{})
                body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.pendingAcceleration_) * h * body.getLinearFactor());
            if (rb.pendingAngularAcceleration_ != Vector3{})
                body.setAngularVelocity(body.getAngularVelocity() +
                                        ToBt(rb.pendingAngularAcceleration_) * h * body.getAngularFactor());
            // The speed before the solver runs. After it, a body that hit something has already
            // been slowed, and contacts would report too small an impact.
            b->preVelocity = body.getLinearVelocity();
        }
        for (auto& j : joints)
            if (j->constraint) DriveJoint(*j, h);
        // After the bodies, because the loop above has just moved the kinematic ones.
        for (auto& t : triggers) {
            if (!t->follows) continue;
            t->object.setWorldTransform(t->follows->body->getWorldTransform() * t->local);
        }
    }

    void AfterSubStep() {
        for (PhysicsBody* b : moving) {
            if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
            const btScalar maxW = b->rb->maxAngularVelocity;
            const btVector3 w = b->body->getAngularVelocity();
            // Keeps the axis and shortens the spin: a speed of 10 with a maximum of 7 is scaled by
            // 0.7. A negative maximum means no cap.
            if (maxW >= 0 && w.length2() > maxW * maxW) b->body->setAngularVelocity(w * (maxW / w.length()));
        }
        ScanContacts();
    }

    btVector3 VelocityOf(const PhysicsBody* b) const { return b && b->rb ? b->preVelocity : btVector3(0, 0, 0); }

    // Trigger overlaps and touching solid pairs after a sub-step, from Bullet's contact
    // manifolds (a point at distance <= 0 is an overlap). Gathered over the sub-steps
    // of the fixed step, then compared with the previous step.
    void ScanContacts() {
        btDispatcher& d = *bullet.world.getDispatcher();
        const int n = d.getNumManifolds();
        // Pairs first met in the manifold at hand gather its points as contacts. Bullet
        // keeps one manifold per pair of compound children today; nothing here relies
        // on it, a manifold may start several pairs.
        std::vector<PairState*> freshHere;
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* oa = m->getBody0();
            const btCollisionObject* ob = m->getBody1();
            if (!oa->getUserPointer() || !ob->getUserPointer()) continue;
            const bool trigger = oa->getUserIndex() == ProxyTrigger || ob->getUserIndex() == ProxyTrigger;
            freshHere.clear();
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                Collider* ca = ColliderOf(oa, pt.m_index0);
                Collider* cb = ColliderOf(ob, pt.m_index1);
                // A side without a collider is one that was removed while its shape is still in
                // Bullet.
                if (!ca || !cb || ca == cb) continue;
                const uint64_t key = PairKey(ca->id_, cb->id_);
                if (pt.getDistance() > 0) {
                    // A resting contact hovers around zero distance: a pair that touched
                    // stays touching while Bullet keeps its points, so it does not enter
                    // again and again.
                    if (trigger) continue;
                    // Copies the previous step's state, so the pair is present in both sets and
                    // Step sees no new contact. A pair that only comes near without touching is
                    // not added.
                    if (auto old = touches.find(key); old != touches.end()) touchesNow.try_emplace(key, old->second);
                    continue;
                }
                auto& target = trigger ? overlapsNow : touchesNow;
                // Later sub-steps and further points find the entry already there, so the pair
                // keeps the velocity of its first touch in this step.
                auto [it, fresh] = target.try_emplace(key);
                PairState& s = it->second;
                // Body 0's side is the pair's first unless the ids say otherwise.
                const bool swapped = ca->id_ > cb->id_;
                if (fresh) {
                    s.a = swapped ? cb : ca;
                    s.b = swapped ? ca : cb;
                    if (!trigger) {
                        const PhysicsBody* ba = BodyOf(swapped ? ob : oa);
                        const PhysicsBody* bb = BodyOf(swapped ? oa : ob);
                        s.relativeVelocity = FromBt(VelocityOf(bb) - VelocityOf(ba));
                        // The pointer stays valid while further pairs are inserted, as
                        // unordered_map does not move its elements when it grows.
                        freshHere.push_back(&s);
                    }
                }
                // Points are collected only from the manifold that created the entry. Later
                // sub-steps would otherwise add the same contact again.
                if (trigger || std::find(freshHere.begin(), freshHere.end(), &s) == freshHere.end()) continue;
                ContactPoint c;
                // The point on the surface of the pair's first collider `a`. When the ids swapped
                // the sides, that collider is Bullet's body 1.
                c.point = FromBt(swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                // Bullet's normal points from body 1 towards body 0.
                c.normal = FromBt(swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
                c.separation = float(pt.getDistance());
                s.contacts.push_back(c);
            }
        }
    }

    // Removes the pairs of a collider that leaves, so that no stale pointer stays in the maps. As
    // the entry also vanishes from the previous step's set, no exit event follows.
    void ForgetPairs(const Collider& c) {
        auto drop = [&](std::unordered_map<uint64_t, PairState>& m) {
            std::erase_if(m, [&](auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
        };
        drop(overlaps);
        drop(overlapsNow);
        drop(touches);
        drop(touchesNow);
    }

    // One fixed step. Structure comes first, as the sync works on finished bodies, and poses are
    // written back once, after the last sub-step.
    void Simulate(float dt, int subSteps) {
        Resolve();
        SyncFromScene(subSteps);
        // Cleared once per fixed step and not per sub-step, so a touch that lasts for a single
        // sub-step is still reported.
        overlapsNow.clear();
        touchesNow.clear();
        const btScalar h = dt / subSteps;
        stepLength = dt;
        for (int s = 0; s < subSteps; ++s) {
            BeforeSubStep(s, subSteps, h);
            // A maximum of 0 makes Bullet take exactly one step of length `h`, without its own
            // time accumulator.
            bullet.world.stepSimulation(h, 0, h);
            AfterSubStep();
        }
        WriteBack();
    }

    // Simulated poses into the transforms, parents first, remembered as our own writes.
    void WriteBack() {
        for (PhysicsBody* b : moving) {
            if (!b->inWorld) continue;
            Rigidbody& rb = *b->rb;
            // Cleared for sleeping and kinematic bodies as well, so that an old force does not act
            // later.
            rb.pendingForce_ = rb.pendingTorque_ = rb.pendingAcceleration_ = rb.pendingAngularAcceleration_ = Vector3{};
            // A kinematic body is written if it moved, a dynamic one if it was awake at the start
            // or at the end. Others keep their transform and its version untouched.
            if (b->kinematic ? !b->moving : !(b->wasActive || b->body->isActive())) continue;
            const btTransform pose = b->body->getWorldTransform() * b->principalInv;
            Transform& t = b->object->transform();
            // Writing a parent carries its children along in the scene. Since parents come first,
            // a child's own write afterwards gives it its simulated world pose.
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            MarkSynced(*b);
            for (Collider* c : b->children)
                if (c) c->childVersion_ = c->transform().version();
        }
    }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    // A set bit means that two layers collide, so at first all of them do.
    for (auto& m : layerMasks_) m = 0xffffffffu;
    // The callback captures this object, so the destructor has to unregister it.
    systemId_ = engine.AddSystem(LoopStage::FixedPhysics, [this] { Step(engine_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveSystem(systemId_);
    // Components outlive nothing here: the scene is gone, so only Bullet's side remains.
    auto& w = impl_->bullet.world;
    // Constraints before bodies, since removing one still reaches into the two bodies it links.
    for (auto& j : impl_->joints)
        if (j->constraint) w.removeConstraint(j->constraint.get());
    for (auto& t : impl_->triggers)
        if (t->inWorld) w.removeCollisionObject(&t->object);
    for (auto& b : impl_->bodies)
        if (b->inWorld) w.removeRigidBody(b->body.get());
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->bullet.world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->bullet.world.setGravity(ToBt(g));
    // Bullet keeps a gravity in each body and its world setter passes over sleeping ones. They get
    // the new value here and are woken to react to it.
    for (PhysicsBody* b : impl_->moving) {
        if (!b->inWorld || b->kinematic) continue;
        if (b->gravity) b->body->setGravity(ToBt(g));
        b->body->activate();
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Keeps the indices inside the table and the shifts inside 32 bits.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got ", layer1, " and ", layer2);
        return;
    }
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        // Both rows are changed so that the table stays symmetric: ignoring 2 and 5 clears bit 5
        // in row 2 and bit 2 in row 5. A single lookup then answers for either order.
        layerMasks_[layer1] &= ~bit2;
        layerMasks_[layer2] &= ~bit1;
    } else {
        layerMasks_[layer1] |= bit2;
        layerMasks_[layer2] |= bit1;
    }
    // Existing pairs were admitted under the old matrix: insert everything afresh so
    // the broadphase asks again.
    auto& w = impl_->bullet.world;
    for (auto& b : impl_->bodies) {
        if (!b->inWorld) continue;
        w.removeRigidBody(b->body.get());
        w.addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    for (auto& t : impl_->triggers) {
        if (!t->inWorld) continue;
        w.removeCollisionObject(&t->object);
        w.addCollisionObject(&t->object, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        t->object.forceActivationState(ACTIVE_TAG);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // Layers out of range count as not ignored.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (layerMasks_[layer1] & (1u << layer2)) == 0;
}

// Simulates one fixed step and then tells the components what began or ended. The hooks run after
// everything is computed and stored, so they may add, remove or destroy objects.
void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    m.Simulate(dt, subSteps_);

    // Events, in a fixed order (by collider ids) so runs repeat exactly.
    struct Event {
        int kind;  // 0 trigger enter, 1 trigger exit, 2 collision enter
        uint64_t key;
        PairState pair;
    };
    std::vector<Event> events;
    // In this step's set but not in the last one means it began; the reverse below means it ended.
    // Solid pairs report only their beginning.
    for (auto& [key, s] : m.overlapsNow)
        if (!m.overlaps.count(key)) events.push_back({0, key, s});
    for (auto& [key, s] : m.overlaps)
        if (!m.overlapsNow.count(key)) events.push_back({1, key, s});
    for (auto& [key, s] : m.touchesNow)
        if (!m.touches.count(key)) events.push_back({2, key, s});
    // Before the early return, as the next step has to compare with this one even when nothing
    // happened. Events hold copies, so hooks that remove colliders may change the maps freely.
    std::swap(m.overlaps, m.overlapsNow);
    std::swap(m.touches, m.touchesNow);
    if (events.empty()) return;
    std::sort(events.begin(), events.end(),
              [](const Event& x, const Event& y) { return x.kind != y.kind ? x.kind < y.kind : x.key < y.key; });

    // Receivers may deactivate or destroy anything; hold weak references only.
    struct Delivery {
        int kind;
        Ref<Collider> self, other;
        Ref<GameObject> target;
        Collision collision;
    };
    // Filled completely before the first hook runs, while the collider pointers taken from the
    // pairs are still valid.
    std::vector<Delivery> deliveries;
    for (auto& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.pair.a : e.pair.b;
            Collider* other = side == 0 ? e.pair.b : e.pair.a;
            Delivery d{e.kind, self, other, &self->gameObject(), {}};
            if (e.kind == 2) {
                d.collision.collider = other;
                d.collision.rigidbody = other->attachedRigidbody();
                // Seen from the receiver: the other collider's velocity relative to its own. The
                // stored value fits side `a`; side `b` gets it negated, and the normals are turned
                // to point towards the receiver in the same way.
                d.collision.relativeVelocity = side == 0 ? e.pair.relativeVelocity : -e.pair.relativeVelocity;
                d.collision.contacts = e.pair.contacts;
                if (side == 1)
                    for (auto& c : d.collision.contacts) c.normal = -c.normal;
            }
            deliveries.push_back(d);
            // The body's object hears about its child colliders too.
            if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject()) {
                // A second delivery for the same collider, addressed to the body's object. With
                // collider and body on one object there is a single delivery.
                d.target = &rb->gameObject();
                deliveries.push_back(d);
            }
        }
    }
    for (auto& d : deliveries) {
        Collider* self = d.self.get();
        Collider* other = d.other.get();
        GameObject* target = d.target.get();
        // An earlier hook may have destroyed or removed either collider, or switched the target
        // off. Such deliveries are dropped.
        if (!self || !other || !target || !self->world_ || !other->world_ || !target->activeInHierarchy()) continue;
        std::vector<Ref<Component>> receivers;
        // A snapshot, because a hook may add or remove components on this very object.
        for (auto& c : target->components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.get();
            // Tested again for each receiver, since the hook just before it may have disabled this
            // component or destroyed a collider.
            if (!c || !c->isActiveAndEnabled() || !d.self || !d.other) continue;
            if (d.kind == 0) RunHookGuarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
            else if (d.kind == 1) RunHookGuarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); });
            else RunHookGuarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(d.collision); });
        }
    }
}

PhysicsStats PhysicsWorld::stats() {
    // Counts include changes queued since the last step. Hinges are built during a step, so one
    // added just now is not counted yet.
    impl_->Resolve();
    PhysicsStats s;
    for (auto& b : impl_->bodies) {
        if (!b->inWorld) continue;
        if (b->rb) {
            ++s.bodies;
            if (b->body->isActive()) ++s.awakeBodies;
        } else {
            ++s.staticColliders;
        }
    }
    s.triggers = int(impl_->triggers.size());
    for (auto& j : impl_->joints)
        if (j->constraint) ++s.joints;
    return s;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    Impl& m = *impl_;
    m.Resolve();
    const float len = direction.Magnitude();
    // A direction without length gives no ray, and the negated comparison also turns away a NaN
    // distance.
    if (len < 1e-9f || !(maxDistance > 0)) return false;
    const Vector3 dir = direction / len;
    // The ray needs an end point, so an infinite distance is replaced by a large finite one.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);

    // Keeps the nearest hit that passes the layer mask and, beyond Bullet's own result, the
    // collider it belongs to.
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, Impl& impl, int mask, bool triggers)
            : ClosestRayResultCallback(a, b), impl(impl), mask(mask), triggers(triggers) {}
        Impl& impl;
        int mask;
        bool triggers;
        Collider* collider = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o->getUserPointer()) return false;
            return triggers || o->getUserIndex() != ProxyTrigger;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet reports the child's index in this field. Without shape
            // information, -1 suits a body with a lone shape.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = impl.ColliderOf(r.m_collisionObject, child);
            // Returning the fraction unchanged lets the ray go on, so a filtered collider does not
            // hide those behind it.
            if (!c || !(mask & (1 << c->gameObject().layer()))) return m_closestHitFraction;
            // Bullet reports only hits nearer than the closest so far, so the last collider stored
            // belongs to the final hit.
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to, m, layerMask, hitTriggers);
    // Bullet's default (subsimplex) cast reports hits well off the side of a cylinder.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m.bullet.world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    // The fraction runs along the whole ray: a hit at 0.3 of a reach of 10 is at distance 3,
    // whatever length the given direction had.
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.collider = cb.collider;
    return true;
}

// Only queues the collider; its shape is made by the next Resolve. Adding it a second time does
// nothing.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    // The id is kept when the collider is removed and added again, so its place in the event order
    // stays the same.
    if (c.id_ == 0) c.id_ = impl_->nextColliderId++;
    impl_->MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Impl& m = *impl_;
    // It must not stay in the queue, or the next Resolve would attach a collider that has left.
    if (c.dirty_) {
        std::erase(m.dirtyColliders, &c);
        c.dirty_ = false;
    }
    m.Detach(c);
    m.ForgetPairs(c);
    c.world_ = nullptr;
}

// Makes the record at once, so that FindAttachedBody can find it, and queues the colliders below,
// which until now may be static or belong to a body further up.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.world_) return;
    rb.world_ = this;
    Impl& m = *impl_;
    rb.body_ = &m.NewBody(&rb, rb.gameObject());
    // Colliders below now belong to this body (unless a nearer body claims them).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (c->world_ == this) m.MarkDirty(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    Impl& m = *impl_;
    PhysicsBody* b = rb.body_;
    if (b) {
        // The links are cut before the body is destroyed; otherwise the Detach inside the next
        // Attach would follow a pointer to freed memory. The colliders then find another body or
        // become static.
        for (Collider* c : b->children)
            if (c) {
                c->owner_ = nullptr;
                c->attached_ = nullptr;
                m.MarkDirty(*c);
            }
        for (auto& t : m.triggers)
            if (t->follows == b) m.MarkDirty(*t->collider);
        // Sensors that followed this body are rebuilt from scratch.
        for (auto& t : m.triggers)
            if (t->follows == b) t->follows = nullptr;
        m.DestroyBody(*b);
    }
    rb.body_ = nullptr;
    rb.world_ = nullptr;
}

// Only a record is made. It starts dirty, so the next step builds the constraint once the bodies
// are in place.
void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (j.world_) return;
    j.world_ = this;
    auto rec = std::make_unique<PhysicsJoint>();
    rec->joint = &j;
    j.joint_ = rec.get();
    impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    if (j.world_ != this) return;
    Impl& m = *impl_;
    // A connected body given since the last step, with the object hidden before the
    // joint was made: configure the connected anchor from the poses now, as it would
    // have been, so that turning the automatic anchor off meanwhile keeps this one.
    const Rigidbody* connected = j.connectedBody.get();
    // Skipped when the captured connection still holds, so that a joint switched off and on keeps
    // its original zero angle.
    if (j.autoConfigureConnectedAnchor && (!j.captured_ || j.capturedConnected_ != connected))
        Impl::Capture(j, connected);
    if (PhysicsJoint* rec = j.joint_) {
        m.DropConstraint(*rec);
        std::erase_if(m.joints, [&](auto& p) { return p.get() == rec; });
    }
    j.joint_ = nullptr;
    j.world_ = nullptr;
}

}  // namespace Nabtopia::Platform
