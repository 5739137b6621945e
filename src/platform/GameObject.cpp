/*
 * Maintains the scene tree. Objects own their children and components, while parent_ and engine_
 * are plain back pointers that a move has to keep in step. A live root is owned by the engine, a
 * child by its parent and a detached object by the caller. Changes of parent or active flag funnel
 * into PropagateActive, which walks the subtree and runs Awake and the engine's effective-state
 * notices only where activeInHierarchy_ really changes. Without an engine that walk returns at
 * once, so inert trees run no hooks.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {

Transform* TransformOf(GameObject& object) { return &object.transform(); }

GameObject::GameObject(std::string name, bool rectTransform) : name_(std::move(name)) {
    if (rectTransform) transform_ = std::make_unique<RectTransform>(*this);
    else transform_ = std::make_unique<Transform>(*this);
}

GameObject::~GameObject() {
    // Children first, then components, so that no hook sees a half-freed subtree.
    children_.clear();
    // Member destruction alone would free the components before the children. transform_ is still
    // alive at this point.
    components_.clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name, bool rectTransform) {
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), rectTransform));
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool rectTransform) {
    auto obj = CreateDetached(std::move(name), rectTransform);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        // The engine must be set before PropagateActive, which does nothing while engine_ is null.
        // A template parent hands on its null engine, so the new child stays inert.
        raw->SetEngineRecursive(parent->engine_);
        if (parent->activeInHierarchy_) raw->PropagateActive(true);
    } else if (Engine* e = Engine::Current()) {
        e->AddRoot(std::move(obj));
        raw->SetEngineRecursive(e);
        raw->PropagateActive(true);
    } else {
        throw std::logic_error("GameObject::Create needs a parent or a current engine");
    }
    return raw;
}

RectTransform* GameObject::rectTransform() const {
    return transform_->IsRect() ? static_cast<RectTransform*>(transform_.get()) : nullptr;
}

void GameObject::SetEngineRecursive(Engine* engine) {
    engine_ = engine;
    for (auto& c : children_) c->SetEngineRecursive(engine);
}

// The flag is stored even when nothing can run yet. A child switched off under an inactive parent
// stays off when that parent comes on, because PropagateActive checks activeSelf_ again.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!engine_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (!parentActive) return;
    PropagateActive(active);
}

void GameObject::PropagateActive(bool nowActive) {
    if (!engine_) return;
    if (nowActive) {
        if (!activeSelf_ || activeInHierarchy_) return;
        if (parent_ && !parent_->activeInHierarchy_) return;
        // Set before the hooks run, so that a hook calling SetActive(false) gets past the guard of
        // the off branch and the checks below notice it.
        activeInHierarchy_ = true;
        // Index loops: hooks may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyPending()) continue;
            if (!c->awoken_) {
                // Marked before the call, so a hook that re-enters this walk cannot run Awake
                // twice.
                c->awoken_ = true;
                c->Awake();
                if (!activeInHierarchy_) return;  // Awake deactivated us
            }
            if (c->enabled_ && !c->effective_) engine_->OnComponentEffective(*c, true);
            // The notice above may also have switched the object off; the nested call has then
            // done the off walk already.
            if (!activeInHierarchy_) return;
        }
        // A child that is itself switched off returns at its guard and leaves its subtree
        // untouched.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(true);
    } else {
        if (!activeInHierarchy_) return;
        activeInHierarchy_ = false;
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Only components that were announced as effective get the opposite notice, so the two
            // stay paired.
            if (c->effective_) engine_->OnComponentEffective(*c, false);
        }
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(false);
    }
}

// Owner and hooks are filled in before Awake can use them. On an inactive or inert object Awake is
// put off until PropagateActive switches the object on.
void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    if (engine_ && activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component, deactivated the object or asked for destruction,
        // so the state is read afresh.
        if (raw->enabled_ && activeInHierarchy_ && !raw->effective_ && !raw->destroyPending())
            engine_->OnComponentEffective(*raw, true);
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::logic_error("type " + type.name + " cannot be created as a component");
    auto c = type.create();
    Component* raw = c.get();
    AttachComponent(std::move(c), type.hooks);
    return raw;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    // This route neither sets engine_ nor runs hooks, so both trees must be outside any engine.
    if (engine_ || child->engine_) throw std::logic_error("AdoptChild is for inert trees only");
    child->parent_ = this;
    children_.push_back(std::move(child));
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Walks one name at a time: "A/B" looks up "A", then "B" below it. Empty parts are skipped, so
// "/A//B/" finds the same object. There is no backtracking: of siblings that share a name only the
// first is searched.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            cur = cur->FindChild(part);
            if (!cur) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

GameObject* GameObject::Root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// An object counts as a child of itself, which also makes SetParent refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == &ancestor) return true;
    return false;
}

// Hands ownership to the caller, and dropping the result destroys the object. In the parent branch
// engine_ and activeInHierarchy_ keep their old values, which SetParent settles afterwards. Null
// means that neither a parent nor an engine held it.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        // Moved out before the erase, which would otherwise delete this object.
        std::unique_ptr<GameObject> self = std::move(*it);
        sib.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (engine_) return engine_->TakeRoot(this);
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) throw std::logic_error("cannot parent an object under its own child");
    // World pose and active state are taken while the old parent is still linked.
    Vector3 wp = transform_->position();
    Quaternion wr = transform_->rotation();
    Vector3 ws = transform_->lossyScale();
    bool wasActive = activeInHierarchy_;
    Engine* engine = engine_;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) throw std::logic_error("cannot re-parent an object that no engine or parent owns");
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        if (newParent->engine_ != engine) SetEngineRecursive(newParent->engine_);
    } else {
        if (!engine) throw std::logic_error("a template cannot become a scene root");
        engine->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform_->SetPositionAndRotation(wp, wr);
        Vector3 ps = parent_ ? parent_->transform().lossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so that axis takes the world scale as it is.
        // World scale 6 under parent scale 2 gives local scale 3.
        auto safe = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_->SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    } else {
        transform_->MarkDirty();
    }
    if (auto* rt = rectTransform(); rt && !worldPositionStays) rt->ApplyLayout();
    // A root needs only its own flag and an engine. Hooks run only if the outcome differs from
    // before the move, so going from one active parent to another runs none.
    bool nowActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : engine_ != nullptr);
    if (wasActive && !nowActive) PropagateActive(false);
    else if (!wasActive && nowActive) PropagateActive(true);
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor engine the list is the object's own children, where it cannot be
    // found, so the result is 0.
    const auto& sib = parent_ ? parent_->children_ : (engine_ ? engine_->roots() : children_);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order carries no meaning here
    auto& sib = parent_->children_;
    int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0.
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    // The index counts in the list after removal: moving A to 1 in A, B, C gives B, A, C.
    sib.insert(sib.begin() + to, std::move(self));
}

}  // namespace Nabtopia::Platform
