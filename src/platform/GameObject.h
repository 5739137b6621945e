#pragma once
// A scene object: name, tag, layer, active flag, one transform, ordered children and
// components. Objects that belong to no engine (templates) are inert: no hooks run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

namespace Nabtopia::Platform {

class Engine;
struct TypeInfo;

class GameObject final : public Object {
public:
    // A new live object under `parent`, or a root of the current engine's scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool rectTransform = false);
    // A new inert object (templates, data files being loaded) owned by the caller.
    static std::unique_ptr<GameObject> CreateDetached(std::string name, bool rectTransform = false);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    RectTransform* rectTransform() const;
    Engine* engine() const { return engine_; }
    bool isLive() const { return engine_ != nullptr; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(std::string_view name) const;
    // Child path such as "Root/ClawMover_Z/ClawBox"; "" is this object.
    GameObject* Find(std::string_view path) const;
    // Path from the scene (or template) root, for messages.
    std::string Path() const;
    GameObject* Root();
    bool IsChildOf(const GameObject& ancestor) const;
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), ComponentHooksOf<T>());
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && isLive()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Builds inert trees (data files, templates); live objects use SetParent.
    void AdoptChild(std::unique_ptr<GameObject> child);

private:
    friend class Engine;
    friend class Component;
    friend class Instantiator;
    GameObject(std::string name, bool rectTransform);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && isLive()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks);
    // Moves the subtree into `engine` (null: out of any engine).
    void SetEngineRecursive(Engine* engine);
    // Runs creation/enabled hooks (or disabled hooks) over the subtree whose effective
    // state changes.
    void PropagateActive(bool nowActive);
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Engine* engine_ = nullptr;
    GameObject* parent_ = nullptr;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* FindComponentOn(GameObject& object) {
    return object.GetComponent<T>();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace Nabtopia::Platform
