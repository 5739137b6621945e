#pragma once
// The engine: owns the scene's root objects, dispatches component hooks, runs delayed
// calls and deferred destroys, and drives the frame loop. One engine is current at a
// time; game code reaches it through the static accessors (Time, Resources, Engine).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace Nabtopia::Platform {

// Places in the frame where the engine's parts hook in, in the order they run.
enum class LoopStage {
    Input,          // once per frame, before anything else
    FixedPhysics,   // each fixed step, after FixedUpdate: simulate, contact events
    FixedRoutines,  // each fixed step, last
    Frame,          // after Update: frame routines, tweens
    Late,           // after LateUpdate
    Slow,           // after the late phase
    Interface,      // interface layout and events
    Render,         // drawing; absent in headless runs
    EndOfFrame,     // after deferred destroys
    Count
};

// A per-engine part (physics world, routine scheduler, renderer, ...), created on first
// use by Engine::Module<T>() and destroyed after the scene, in reverse order of creation.
class EngineModule {
public:
    virtual ~EngineModule() = default;
};

struct EngineOptions {
    std::string assetsDir = "assets";
    std::string dataDir;       // persistent data folder ("" = none, as in most tests)
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static accessors use: the most recently constructed live one.
    static Engine* Current();
    static Engine& Require();

    const EngineOptions& options() const { return options_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Resources& resources() { return *resources_; }

    // Runs one frame that lasted `realDeltaSeconds` of real time.
    void RunFrame(double realDeltaSeconds);
    // Headless convenience: `frames` frames of 1/targetFrameRate each.
    void RunFrames(int frames);
    // Advances simulated time by `seconds` in frames of `frameSeconds`.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);

    // A part of the engine that runs at a stage of every frame (or fixed step).
    // Lower order runs first. Returns an id for RemoveSystem.
    int AddSystem(LoopStage stage, std::function<void()> run, int order = 0);
    void RemoveSystem(int id);
    // Called when the application is paused or resumed, before components hear it.
    int AddPauseListener(std::function<void(bool)> listener);

    // The engine's instance of T (constructed as T(Engine&) on first use).
    template <class T>
        requires std::is_base_of_v<EngineModule, T>
    T& Module() {
        for (auto& [key, mod] : modules_)
            if (key == &ModuleKey<T>) return static_cast<T&>(*mod);
        auto mod = std::make_unique<T>(*this);
        T& ref = *mod;
        modules_.emplace_back(&ModuleKey<T>, std::move(mod));
        return ref;
    }
    template <class T>
        requires std::is_base_of_v<EngineModule, T>
    T* FindModule() const {
        for (auto& [key, mod] : modules_)
            if (key == &ModuleKey<T>) return static_cast<T*>(mod.get());
        return nullptr;
    }

    // Scene roots.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Scene-wide lookup by path from the roots ("GameManager/Child").
    GameObject* Find(std::string_view path) const;
    // Every live object with this tag, in hierarchy order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Loads a scene data file (relative to assets, e.g. "scenes/Main") into this
    // engine's roots and activates it. Throws DataError.
    void LoadScene(const std::string& resourcePath);

    // Deferred destroy at the end of the frame.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Immediate destroy, for tools and tests; game code uses Destroy.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DestroyAll();

    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Set by the game or the window to end the run loop.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Counts of registered per-step hooks (tests and benchmarks).
    size_t updateCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Instantiator;

    struct System {
        int id;
        int order;
        std::function<void()> run;
    };
    struct PendingInvoke {
        Ref<Component> target;
        std::string operation;
        double dueTime;
        double repeat;  // <= 0: once
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        double dueTime;
    };

    void RunStage(LoopStage stage);
    void RunFixedStep();
    void RunStarts();
    // Components with one hook, in the order they became enabled. Removal leaves a
    // hole; holes are swept when no pass is walking the list.
    struct HookList {
        std::vector<Component*> items;
        int Component::*slot;
        size_t holes = 0;
        bool walking = false;
        void Add(Component& c);
        void Remove(Component& c);
        void Sweep();
    };
    void Dispatch(HookList& list, void (Component::*hook)());
    void RunInvokes();
    void FlushDestroys();
    static void SendDestroy(GameObject& g);

    // Hook bookkeeping, called by GameObject and Component.
    void OnComponentEffective(Component& c, bool effective);
    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void ScheduleInvoke(Component& c, std::string_view op, double delay, double repeat);
    void CancelInvokes(const Component& c, std::string_view op, bool all);
    bool HasInvoke(const Component& c, std::string_view op) const;

    template <class T>
    static inline const char ModuleKey = 0;

    EngineOptions options_;
    std::vector<std::pair<const void*, std::unique_ptr<EngineModule>>> modules_;
    TimeState time_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    HookList updateList_{{}, &Component::updateSlot_};
    HookList fixedList_{{}, &Component::fixedSlot_};
    HookList lateList_{{}, &Component::lateSlot_};
    HookList startQueue_{{}, &Component::startSlot_};
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<System> systems_[static_cast<int>(LoopStage::Count)];
    std::vector<std::function<void(bool)>> pauseListeners_;
    int nextSystemId_ = 1;
    bool paused_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// Deep copy of a template or a live object. References inside the copied tree point
// into the copy; references outside it are kept. The copy is a child of `parent`
// (or a scene root) and is activated as its flags say.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, GameObject* parent = nullptr) {
    GameObject* copy = Instantiate(original.gameObject(), parent);
    // The copy's component at the same index as the original.
    const auto& src = original.gameObject().components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == &original) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}

// Runs one hook of `c` for a part of the engine outside the frame loop's own lists
// (contact events): a failure is logged with the object's path and the hook, at most once
// a second, and the caller goes on.
void RunHookGuarded(Component& c, const char* hook, const std::function<void()>& call);

// Game-facing destroy, as the engine's game code writes it.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);

}  // namespace Nabtopia::Platform
