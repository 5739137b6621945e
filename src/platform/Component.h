#pragma once
// Behaviour attached to a scene object. The engine calls the hooks in this order:
//   Awake       once, when the object is first active in the hierarchy (even if the
//               component itself is disabled)
//   OnEnable    each time the component becomes enabled and active in the hierarchy
//   Start       once, before the component's first FixedUpdate or Update
//   FixedUpdate each fixed step; Update each frame; LateUpdate after every Update
//   OnDisable   each time it stops being enabled and active in the hierarchy
//   OnDestroy   once, when destroyed (after OnDisable), if Awake ran
// Activation walks the hierarchy depth first, parent before children, components in
// the order they were added.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Object.h"

namespace Nabtopia::Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// Which per-step hooks a component type overrides; only those are dispatched.
enum ComponentHook : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}

    // The registered type of this component (name, fields, operations by name).
    virtual const TypeInfo& type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return effective_; }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Delayed call of one of this component's registered operations by name. Pending
    // calls survive disabling; they are dropped when the component is destroyed.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Instantiator;
    GameObject* owner_ = nullptr;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool effective_ = false;
    bool awoken_ = false;
    bool started_ = false;
    // Slots in the engine's dispatch lists and start queue, -1 when absent.
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int fixedSlot_ = -1;
    int lateSlot_ = -1;
};

// Computes the hook mask of T: a hook counts when T (or a base below Component)
// overrides it.
template <class T>
constexpr uint32_t ComponentHooksOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
    return mask;
}

}  // namespace Nabtopia::Platform

// Put at the top of every component class body: names the type for data files and
// connects it to its registered description.
#define NAB_COMPONENT(ClassName)                                                         \
public:                                                                                  \
    static constexpr const char* TypeName = #ClassName;                                  \
    const ::Nabtopia::Platform::TypeInfo& type() const override {                        \
        return ::Nabtopia::Platform::TypeOf<ClassName>();                                \
    }                                                                                    \
                                                                                         \
private:

#include "platform/TypeRegistry.h"
