/*
 * Provides the shared test components: Recorder turns engine hooks into journal lines and
 * counters, while Linker and Entry offer fields of many kinds for data loading and copying. Each
 * type lists its fields by name in a static Describe.
 */
#pragma once
// Small components that record what the engine does to them.

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace Nabtopia::Platform::Testing {

// Every hook appends "<object>.<hook>" to one shared journal.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for the whole program, so all test
    // sources that include this header share the journal. It is never emptied here; a test that
    // compares it must clear it first.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
    NAB_COMPONENT(Recorder)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The two per-frame hooks count instead of writing, so journal comparisons do not depend on
    // how many frames ran.
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void Ping() { Note("Ping"); }

    static void Describe(Fields<Recorder>& f) {
        f.Field("label", &Recorder::label);
        // Delayed calls name their target by text, and tests pass this same "Ping" to Invoke.
        f.Method("Ping", &Recorder::Ping);
    }

    std::string label;
    int updates = 0;
    int fixedUpdates = 0;

private:
    // The name is read when the hook runs, so the object must still be reachable during OnDestroy.
    void Note(const char* hook) { Journal().push_back(gameObject().name() + "." + hook); }
};

// A plain value and not a component; it appears as the element type of Linker's entries list.
struct Entry {
    static constexpr const char* TypeName = "Entry";
    int price = 0;
    std::string title;
    std::vector<bool> flags;
    static void Describe(Fields<Entry>& f) {
        f.Field("price", &Entry::price);
        f.Field("title", &Entry::title);
        f.Field("flags", &Entry::flags);
    }
};

// Holds references of every kind, to check loading and remapping.
class Linker : public Component {
    NAB_COMPONENT(Linker)
public:
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<Recorder> recorder;
    Ref<GameObject> prefab;
    std::vector<Ref<Transform>> spawnPoints;
    std::vector<Entry> entries;
    float speed = 1.0f;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    bool flag = false;

    static void Describe(Fields<Linker>& f) {
        // Each Field call returns something the next can be chained on. The text is the key and
        // the pointer says which member it belongs to, so a new member needs its own line here to
        // be described.
        f.Field("target", &Linker::target)
            .Field("point", &Linker::point)
            .Field("recorder", &Linker::recorder)
            .Field("prefab", &Linker::prefab)
            .Field("spawnPoints", &Linker::spawnPoints)
            .Field("entries", &Linker::entries)
            .Field("speed", &Linker::speed)
            .Field("offset", &Linker::offset)
            .Field("turn", &Linker::turn)
            .Field("tint", &Linker::tint)
            .Field("flag", &Linker::flag);
    }
};

inline void RegisterTestTypes() {
    // Only the two components are registered; Entry is reached through Linker's fields.
    TypeRegistry::Global().Register<Recorder>();
    TypeRegistry::Global().Register<Linker>();
}

}  // namespace Nabtopia::Platform::Testing
