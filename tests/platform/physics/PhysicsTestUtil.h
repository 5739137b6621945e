/*
 * Builds collider objects for physics tests and records the contacts they hear. Boxes come without
 * a Rigidbody, so a test adds one where the box should move, while spheres come with theirs. An
 * EventLog is added to the object whose events matter and read after the engine has run.
 */
#pragma once
// Small scene builders shared by the physics tests.

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace Nabtopia::Platform::Testing {

inline GameObject* MakeBox(const std::string& name, const Vector3& pos, const Vector3& size, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPosition(pos);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
}

inline Rigidbody* MakeSphereBody(const std::string& name, const Vector3& pos, float radius, float mass = 1) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->AddComponent<SphereCollider>()->radius = radius;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

// Centred half its height below zero, so its top is at y = 0 and a resting sphere's centre sits at
// its radius.
inline GameObject* MakeFloor() { return MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}); }

// Records the events one object hears.
class EventLog : public Component {
    NAB_COMPONENT(EventLog)
public:
    std::vector<std::string> events;
    // Filled only by hits, so its indices differ from those of events once a trigger event is
    // logged.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject().name());
        collisions.push_back(c);
    }
};

}  // namespace Nabtopia::Platform::Testing
