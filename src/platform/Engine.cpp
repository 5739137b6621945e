/*
 * Runs the game world one frame at a time. RunFrame first catches up on fixed steps, then runs the
 * per-frame hooks, delayed calls and stage systems, and carries out queued destroys near the end.
 * Components enter and leave the hook lists through OnComponentEffective, which keeps the raw
 * pointers in those lists valid. Hooks called from here go through Guarded, so an exception is
 * logged and the pass continues. Copies and loaded scenes are built completely, then joined to an
 * engine, and only then activated.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Time.h"

namespace Nabtopia::Platform {

namespace {
Engine* g_current = nullptr;

// When each failing hook was last logged (unscaled seconds), and how many failures since.
struct FaultKey {
    const Component* component;
    // Compared and hashed by address, not by text; the callers here pass string literals, whose
    // addresses stay fixed.
    const char* hook;
    bool operator==(const FaultKey&) const = default;
};
struct FaultKeyHash {
    size_t operator()(const FaultKey& k) const {
        return std::hash<const void*>()(k.component) ^ (std::hash<const void*>()(k.hook) << 1);
    }
};
struct FaultLog {
    double loggedAt = 0;
    int quiet = 0;  // failures since, not logged
};
// Shared by all engines in the process. The key is a plain pointer, so SendDestroy and
// DestroyImmediate erase a component's entries before it is freed.
std::unordered_map<FaultKey, FaultLog, FaultKeyHash> g_faults;

constexpr double kFaultLogInterval = 1.0;  // a component failing every frame: once a second

void ReportHookFailure(Component& c, const char* hook, const char* what) {
    // Unscaled, because scaled time stands still at a time scale of 0 and the interval would then
    // never pass.
    const double now = Time::unscaledTime();
    auto [it, first] = g_faults.try_emplace(FaultKey{&c, hook});
    FaultLog& f = it->second;
    // Without the test of first, the default loggedAt of 0 would silence a failure in the first
    // second. Example: logged at 10.0, failures at 10.2 and 10.5 only raise quiet to 2, and one at
    // 11.1 is logged with "(and 2 more times since)".
    if (!first && now - f.loggedAt < kFaultLogInterval) {
        ++f.quiet;
        return;
    }
    const std::string again = f.quiet > 0 ? " (and " + std::to_string(f.quiet) + " more times since)" : "";
    Log::Error(c.type().name, " on \"", c.gameObject().Path(), "\" failed in ", hook, ": ", what, again,
               "; the frame goes on");
    f.loggedAt = now;
    f.quiet = 0;
}

// A fault in one component's hook ends that call only: the next component and the rest
// of the frame go on, as a failing routine ends only itself.
template <class Call>
void Guarded(Component& c, const char* hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportHookFailure(c, hook, e.what());
    } catch (...) {
        ReportHookFailure(c, hook, "an unknown failure");
    }
}
}  // namespace

// The folder is read from options_ because the parameter has been moved from by then; this relies
// on options_ being declared before resources_. The engine that was current is remembered, so
// nested engines must end in reverse order of construction.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), resources_(std::make_unique<Resources>(options_.assetsDir)) {
    previous_ = g_current;
    g_current = this;
}

// The scene goes first, while its OnDestroy hooks can still reach resources and modules.
Engine::~Engine() {
    DestroyAll();
    // Templates may hold components; free them while this engine is still current.
    resources_.reset();
    while (!modules_.empty()) modules_.pop_back();
    g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Require() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

// ---- frame loop ----

void Engine::RunFrame(double realDeltaSeconds) {
    TimeState& t = time_;
    // A negative frame length counts as zero, so time never runs backwards.
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.unscaledTime += realDeltaSeconds;
    // Only simulated time is clamped and scaled; the unscaled clock above takes the full length.
    // With a maximum of 0.1 and a scale of 0.5, a 0.5 s frame simulates 0.05 s.
    double clamped = std::min(realDeltaSeconds, static_cast<double>(t.maximumDeltaTime));
    double scaled = clamped * t.timeScale;

    RunStage(LoopStage::Input);

    // Fixed steps from the accumulator; a frame may run none or several.
    t.fixedAccumulator += scaled;
    const double step = t.fixedDeltaTime;
    const double tolerance = 1e-6;  // float steps must not lose one to rounding
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried over to
    // the next frame.
    while (t.fixedAccumulator + tolerance >= step && steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= step;
        RunFixedStep();
        ++steps;
    }
    // At the step limit with more than one step still owed, the backlog is dropped; otherwise each
    // slow frame would leave more work for the next.
    if (steps == t.maxFixedStepsPerFrame && t.fixedAccumulator > step) t.fixedAccumulator = 0.0;
    // The tolerance can let a step run on slightly too little time, which leaves a tiny negative
    // remainder.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    t.frameTime += scaled;
    // Fixed steps leave their own values in time and deltaTime, so both are set back to the
    // frame's before any per-frame hook reads them.
    t.time = t.frameTime;
    t.deltaTime = static_cast<float>(scaled);
    t.frameDeltaTime = t.deltaTime;

    RunStarts();
    Dispatch(updateList_, &Component::Update);
    RunInvokes();
    RunStage(LoopStage::Frame);
    Dispatch(lateList_, &Component::LateUpdate);
    RunStage(LoopStage::Late);
    RunStage(LoopStage::Slow);
    RunStage(LoopStage::Interface);
    RunStage(LoopStage::Render);
    // Objects destroyed during the frame stay in the tree until here, so the earlier stages can
    // still use pointers to them.
    FlushDestroys();
    RunStage(LoopStage::EndOfFrame);
    ++t.frameCount;
}

// While a step runs, time and deltaTime hold the fixed clock's values. Starts come first, so a
// component enabled since the last pass gets Start before its first FixedUpdate.
void Engine::RunFixedStep() {
    TimeState& t = time_;
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    t.time = t.fixedTime;
    t.deltaTime = t.fixedDeltaTime;
    RunStarts();
    Dispatch(fixedList_, &Component::FixedUpdate);
    RunStage(LoopStage::FixedPhysics);
    RunStage(LoopStage::FixedRoutines);
    ++t.fixedStepCount;
    t.inFixedStep = false;
}

void Engine::RunFrames(int frames) {
    // A target rate of zero or less falls back to 60 frames per second.
    double dt = 1.0 / (time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
    for (int i = 0; i < frames && !quitRequested_; ++i) RunFrame(dt);
}

void Engine::RunFor(double seconds, double frameSeconds) {
    // Rounds to the nearest whole frame, so 1 s of 1/60 s frames gives 60 even if the division
    // lands just below. frameSeconds must not be zero, and a quit request does not stop this loop.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

void Engine::RunStage(LoopStage stage) {
    auto& list = systems_[static_cast<int>(stage)];
    // Index loop: a system may add another.
    for (size_t i = 0; i < list.size(); ++i) {
        auto run = list[i].run;  // copy: the list may change while it runs
        if (run) run();
    }
}

int Engine::AddSystem(LoopStage stage, std::function<void()> run, int order) {
    auto& list = systems_[static_cast<int>(stage)];
    int id = nextSystemId_++;
    // upper_bound places a new system after those of equal order, so equals run in the order they
    // were added: 0 added to 0, 0, 5 lands third.
    auto pos = std::upper_bound(list.begin(), list.end(), order, [](int o, const System& s) { return o < s.order; });
    list.insert(pos, System{id, order, std::move(run)});
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& list : systems_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const System& s) { return s.id == id; }), list.end());
}

int Engine::AddPauseListener(std::function<void(bool)> listener) {
    pauseListeners_.push_back(std::move(listener));
    return static_cast<int>(pauseListeners_.size());
}

void Engine::HookList::Add(Component& c) {
    // The component itself stores its index in this list, with a negative value for absent. That
    // makes adding twice harmless and lets Remove work without a search.
    if (c.*slot >= 0) return;
    c.*slot = static_cast<int>(items.size());
    items.push_back(&c);
}

void Engine::HookList::Remove(Component& c) {
    if (c.*slot < 0) return;
    // Erasing instead would shift the later items, which would make their stored slots wrong and
    // cause a running pass to skip one.
    items[static_cast<size_t>(c.*slot)] = nullptr;
    c.*slot = -1;
    ++holes;
    // Keep a list that no frame walks (tools, long loads) from filling with holes.
    if (!walking && holes > 64 && holes * 2 > items.size()) Sweep();
}

// Compacts in place, keeping the order and rewriting each survivor's slot. It does nothing during
// a pass, since the pass's index would then point at another component.
void Engine::HookList::Sweep() {
    if (holes == 0 || walking) return;
    size_t out = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        items[out++] = c;
    }
    items.resize(out);
    holes = 0;
}

void Engine::RunStarts() {
    HookList& q = startQueue_;
    if (q.items.empty()) return;
    // Walk in place: a Start may enable more components (they start in this pass) or
    // destroy queued ones (their slots turn into holes).
    q.walking = true;
    for (size_t i = 0; i < q.items.size(); ++i) {
        Component* c = q.items[i];
        if (!c) continue;
        // Taken out of the queue before the call, so disabling or destroying the component inside
        // Start finds no slot to clear.
        q.items[i] = nullptr;
        c->startSlot_ = -1;
        if (!c->effective_ || c->started_) continue;
        // Set before the call, so switching the component off and on inside Start does not queue
        // it again. A Start that throws is not retried.
        c->started_ = true;
        Guarded(*c, "Start", [c] { c->Start(); });
    }
    q.items.clear();
    q.holes = 0;
    q.walking = false;
}

// Walks by index and reads each entry afresh, because hooks may grow the list or turn entries into
// holes. The walking flag holds off sweeps until the pass is over.
void Engine::Dispatch(HookList& list, void (Component::*hook)()) {
    const char* name = hook == &Component::Update        ? "Update"
                       : hook == &Component::FixedUpdate ? "FixedUpdate"
                                                         : "LateUpdate";
    // Components added during the pass wait for the next one.
    list.walking = true;
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // A component enabled during Update is already in the late list this frame, but its
        // LateUpdate must wait until Start has run.
        if (c && c->started_) Guarded(*c, name, [&] { (c->*hook)(); });
    }
    list.walking = false;
    list.Sweep();
}

size_t Engine::updateCount() const { return updateList_.items.size() - updateList_.holes; }

// The flag and the lists are changed before the hook is called, so a hook that switches the
// component again works on a consistent state. A component disabled before its Start leaves the
// queue and is queued again when next enabled. On disabling, Remove ignores lists the component
// was never in.
void Engine::OnComponentEffective(Component& c, bool effective) {
    if (effective) {
        c.effective_ = true;
        if (c.hooks_ & HookUpdate) updateList_.Add(c);
        if (c.hooks_ & HookFixedUpdate) fixedList_.Add(c);
        if (c.hooks_ & HookLateUpdate) lateList_.Add(c);
        if (!c.started_) startQueue_.Add(c);
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    } else {
        c.effective_ = false;
        updateList_.Remove(c);
        fixedList_.Remove(c);
        lateList_.Remove(c);
        startQueue_.Remove(c);
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

// ---- delayed calls ----

void Engine::ScheduleInvoke(Component& c, std::string_view op, double delay, double repeat) {
    // The name is checked when scheduling, so an unknown operation is reported at once and nothing
    // is queued.
    if (!c.type().methods.count(std::string(op))) {
        Log::Error(c.type().name, " on \"", c.gameObject().Path(), "\": no operation \"", op, "\" to call by name");
        return;
    }
    invokes_.push_back(PendingInvoke{Ref<Component>(&c), std::string(op), time_.time + std::max(0.0, delay), repeat});
}

// Only marks the entries, because RunInvokes may be walking the vector by index; it erases them
// when its pass ends. With all set, op is ignored.
void Engine::CancelInvokes(const Component& c, std::string_view op, bool all) {
    for (auto& inv : invokes_)
        if (inv.target.get() == &c && (all || inv.operation == op)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component& c, std::string_view op) const {
    // An empty op matches any pending call on the component.
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.target.get() == &c && (op.empty() || inv.operation == op)) return true;
    return false;
}

void Engine::RunInvokes() {
    // The count is fixed up front, so a call scheduled with no delay from inside this pass waits
    // for the next frame.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // Copy: a call may schedule more and move the vector.
        PendingInvoke inv = invokes_[i];
        if (inv.cancelled || !inv.target) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (inv.dueTime > time_.time + 1e-9) continue;
        // Updated before the call, so the operation can cancel its own repeat. Counting from the
        // due time avoids drift, and an entry runs at most once a frame: due at 1.0 with a repeat
        // of 0.1, a frame at 1.25 runs it once and leaves it due at 1.1.
        if (inv.repeat > 0) invokes_[i].dueTime += inv.repeat;
        else invokes_[i].cancelled = true;
        Component* c = inv.target.get();
        auto it = c->type().methods.find(inv.operation);
        if (it != c->type().methods.end()) Guarded(*c, "a delayed call", [&] { it->second(*c); });
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& p) { return p.cancelled; }),
                   invokes_.end());
}

// ---- objects ----

void Engine::AddRoot(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

// For "A/B/C" the root must be named A and "B/C" is looked up below it. Root names may repeat, so
// a failed lookup under one A moves on to the next.
GameObject* Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace {
// An inactive object is left out together with its whole subtree. Parents come before their
// children.
void CollectTagged(GameObject& g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (g.CompareTag(tag)) out.push_back(&g);
    for (auto& c : g.children()) CollectTagged(*c, tag, out);
}

void SendPause(GameObject& g, bool paused) {
    if (!g.activeInHierarchy()) return;
    // Indexes instead of iterators, since a hook may add components or children during the walk.
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (c->isActiveAndEnabled()) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
    for (size_t i = 0; i < g.children().size(); ++i) SendPause(*g.children()[i], paused);
}

}  // namespace

// Parents hear OnDestroy before their children, and components that never awoke do not hear it.
// Clearing awoken_ before the call keeps the hook from running twice.
void Engine::SendDestroy(GameObject& g) {
    for (size_t i = 0; i < g.components().size(); ++i) {
        Component* c = g.components()[i].get();
        if (c->awoken_) {
            c->awoken_ = false;
            Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        // Erased after the hook, since a failing OnDestroy adds an entry of its own.
        std::erase_if(g_faults, [c](const auto& entry) { return entry.first.component == c; });
    }
    for (size_t i = 0; i < g.children().size(); ++i) SendDestroy(*g.children()[i]);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) CollectTagged(*r, tag, out);
    return out;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    // Set before anyone is told, so listeners and hooks that ask already see the new state.
    paused_ = paused;
    for (auto& l : pauseListeners_) l(paused);
    for (size_t i = 0; i < roots_.size(); ++i) SendPause(*roots_[i], paused);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // Only an undelayed destroy marks the object at once; a delayed one stays unmarked until it is
    // carried out.
    if (delaySeconds <= 0) object->destroyPending_ = true;
    // The delay counts in scaled time: at a time scale of 0.5, a delay of 2 takes about 4 real
    // seconds.
    destroys_.push_back(PendingDestroy{Ref<GameObject>(object), time_.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    component->destroyPending_ = true;
    // Component destroys ride on the same queue through their object reference.
    pendingComponentDestroys_.push_back(Ref<Component>(component));
}

void Engine::FlushDestroys() {
    if (!pendingComponentDestroys_.empty()) {
        // The queue is moved out first, because OnDestroy hooks may queue more while the batch
        // runs. Components queued that way wait for the next flush, while objects queued here are
        // still picked up below.
        auto batch = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& c : batch) DestroyImmediate(c.get());
    }
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> keep;
    auto batch = std::move(destroys_);
    destroys_.clear();
    for (auto& d : batch) {
        if (!d.object) continue;
        if (d.dueTime > time_.time + 1e-9) {
            keep.push_back(d);
            continue;
        }
        DestroyImmediate(d.object.get());
    }
    for (auto& k : keep) destroys_.push_back(k);
}

// The order matters: deactivate, send OnDestroy, then detach and free, so the hooks run while the
// object is still in its tree.
void Engine::DestroyImmediate(GameObject* g) {
    if (!g) return;
    g->destroyPending_ = true;
    if (g->activeInHierarchy_) g->PropagateActive(false);
    SendDestroy(*g);
    std::unique_ptr<GameObject> owned = g->DetachFromParent();
    owned.reset();
}

// Disabling first takes the component out of the hook lists, which would otherwise keep a pointer
// to freed memory. After the erase at the end, c must not be used.
void Engine::DestroyImmediate(Component* c) {
    if (!c) return;
    c->destroyPending_ = true;
    if (c->effective_) OnComponentEffective(*c, false);
    if (c->awoken_) {
        c->awoken_ = false;
        Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // A later component at this address starts with a clean fault record.
    std::erase_if(g_faults, [c](const auto& entry) { return entry.first.component == c; });
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Looping until no root is left also destroys roots that hooks create during the teardown. The
// queues are cleared last for the same reason.
void Engine::DestroyAll() {
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    destroys_.clear();
    pendingComponentDestroys_.clear();
    invokes_.clear();
}

// ---- instantiation ----

class Instantiator {
public:
    std::unique_ptr<GameObject> CloneStructure(const GameObject& src) {
        auto dst = GameObject::CreateDetached(src.name_, src.transform().IsRect());
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->transform_->CopyFrom(*src.transform_);
        ctx.Add(&src, dst.get());
        ctx.Add(src.transform_.get(), dst->transform_.get());
        for (auto& comp : src.components_) {
            const TypeInfo& type = comp->type();
            // Throwing here leaves the scene unchanged, since the half-built copy is not attached
            // yet and its owner frees it.
            if (!type.create) throw std::logic_error("component " + type.name + " cannot be copied");
            auto copy = type.create();
            copy->owner_ = dst.get();
            copy->hooks_ = comp->hooks_;
            copy->enabled_ = comp->enabled_;
            ctx.Add(comp.get(), copy.get());
            // Fields wait for CopyFields, because a component may refer to an object further on in
            // the tree that has no copy yet.
            pairs.emplace_back(comp.get(), copy.get());
            dst->components_.push_back(std::move(copy));
        }
        for (auto& child : src.children_) dst->AdoptChild(CloneStructure(*child));
        return dst;
    }

    void CopyFields() {
        ctx.Seal();
        for (auto& [from, to] : pairs)
            from->type().CopyFields(static_cast<const Component*>(from), static_cast<Component*>(to), ctx);
    }

    // Activation is the last step, so hooks find the copy with its parent, engine and transform in
    // place. Under an inactive parent it is not activated.
    static void Attach(std::unique_ptr<GameObject> copy, GameObject* parent, Engine& engine) {
        GameObject* raw = copy.get();
        if (parent) {
            raw->parent_ = parent;
            parent->children_.push_back(std::move(copy));
        } else {
            engine.AddRoot(std::move(copy));
        }
        raw->SetEngineRecursive(&engine);
        raw->transform_->MarkDirty();
        bool parentActive = parent ? parent->activeInHierarchy_ : true;
        if (parentActive) raw->PropagateActive(true);
    }

    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
};

// The result belongs to the caller and is neither joined to an engine nor activated.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original) {
    Instantiator in;
    auto copy = in.CloneStructure(original);
    in.CopyFields();
    return copy;
}

// The engine a copy joins: its parent's, else the current one.
static Engine& EngineForCopy(GameObject* parent) {
    Engine* engine = parent && parent->engine() ? parent->engine() : Engine::Current();
    if (!engine) throw std::logic_error("Instantiate needs a running engine");
    return *engine;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    // Looked up first, so a missing engine throws before anything is copied.
    Engine& engine = EngineForCopy(parent);
    auto copy = CloneDetached(original);
    GameObject* raw = copy.get();
    Instantiator::Attach(std::move(copy), parent, engine);
    return raw;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent) {
    Engine& engine = EngineForCopy(parent);
    auto copy = CloneDetached(original);
    GameObject* raw = copy.get();
    // Place it before activation so that creation hooks see the final pose.
    if (parent) {
        // The copy has no parent yet, so the world pose is converted to the parent's space by
        // hand. Under an unrotated, unscaled parent at (10,0,0), position (12,0,0) becomes local
        // (2,0,0).
        const Transform& pt = parent->transform();
        raw->transform().SetLocalPositionAndRotation(pt.InverseTransformPoint(position),
                                                     Quaternion::Inverse(pt.rotation()) * rotation);
    } else {
        raw->transform().SetPositionAndRotation(position, rotation);
    }
    Instantiator::Attach(std::move(copy), parent, engine);
    return raw;
}

void Engine::LoadScene(const std::string& resourcePath) {
    std::string file = resourcePath + ".json";
    // Reading and building come before any change to roots_, so a file that fails to load adds
    // nothing. Existing roots stay.
    auto holder = LoadSceneTree(ReadJsonFile(resources_->PathOf(file), file), file, resources_.get());
    std::vector<GameObject*> added;
    for (auto& child : holder->children_) {
        child->parent_ = nullptr;
        added.push_back(child.get());
        roots_.push_back(std::move(child));
    }
    // The moved-from children are null pointers now, so they are dropped before the holder itself
    // is destroyed.
    holder->children_.clear();
    for (GameObject* g : added) {
        g->SetEngineRecursive(this);
        g->transform_->MarkDirty();
    }
    // Everything is in place before the first creation hook runs.
    for (GameObject* g : added) g->PropagateActive(true);
}

// Require throws when no engine is current, even if object is null.
void Destroy(GameObject* object, float delaySeconds) { Engine::Require().Destroy(object, delaySeconds); }
void Destroy(Component* component) { Engine::Require().Destroy(component); }

}  // namespace Nabtopia::Platform
