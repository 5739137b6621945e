#pragma once
// The pools of every short-lived effect: effects in the world and floating effects on the
// interface. All copies are made at creation, hidden; a spawn shows a free copy and the
// effect hides itself when done (DespawnFx, UiFx), which returns it to its pool. Nothing
// is created or destroyed while the game runs.
//
// A cosmetic effect asked for while its pool is exhausted is dropped. A flyer is not
// cosmetic (its arrival counts a prize): it takes the copy that has flown longest, whose
// arrival is reported at once, and with no copy at all its arrival is reported at once.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "ui/UiFx.h"

namespace Nabtopia::Game {

class FxManager : public Platform::Component {
    NAB_COMPONENT(FxManager)
public:
    // One kind of world effect. An interface-element template (a burst over a HUD slot or a
    // shop row, spawned at that element's world position) is pooled on the interface,
    // every other one under the manager.
    struct Fx {
        Platform::Ref<Platform::GameObject> prefab;
        int count = 0;
        std::vector<Platform::Ref<Platform::Transform>> pool;  // filled at creation
        static void Describe(Platform::Fields<Fx>& f) { f.Field("prefab", &Fx::prefab).Field("count", &Fx::count); }
    };
    // One kind of interface effect; its template carries a UiFx.
    struct Fx02 {
        Platform::Ref<Platform::GameObject> prefab;
        int count = 0;
        std::vector<Platform::Ref<UiFx>> pool;  // filled at creation
        static void Describe(Platform::Fields<Fx02>& f) { f.Field("prefab", &Fx02::prefab).Field("count", &Fx02::count); }
    };

    // World effect kinds and interface effect kinds the game spawns.
    enum GameFxKind { PrizeBurst = 0, MissionCount = 1, ItemUnlock = 2 };
    enum UiFxIndex { CoinText = 0, PrizeFlyer = 1 };

    static FxManager* Instance() { return instance_; }
    static void Describe(Platform::Fields<FxManager>& f);

    void Awake() override;
    void OnDestroy() override;

    // Shows world effect `kind` at a world position; dropped when every copy is busy.
    void SpawnGameFx(const Platform::Vector3& position, int kind);
    // "+value" rising over a world point; dropped when every copy is busy.
    void SpawnUiText(int kind, int value, const Platform::Vector3& worldPosition);
    // The icon that flies from a world point to `target`; `onArrival` runs once with
    // `slot` when it gets there, and runs in any case (see above).
    void SpawnUiFx(const Platform::Vector3& worldPosition, Platform::RectTransform* target, int slot,
                   UiFx::Arrival onArrival);

    std::vector<Fx> gameFx;
    std::vector<Fx02> uiFx;
    // "Canvas_Top/UiFxPool": the interface effects' parent, drawn above the other canvases.
    Platform::Ref<Platform::GameObject> uiFxPool;

    // Requests so far, shown or dropped (the game's effect statistics).
    int gameFxCount = 0;
    int uiTextCount = 0;
    int flyerCount = 0;
    // Requests that found their pool exhausted.
    int droppedCount = 0;

private:
    Platform::GameObject* FindTopCanvas() const;
    // The first copy whose own flag is off, or null.
    template <class T>
    static T* FirstFree(const std::vector<Platform::Ref<T>>& pool);
    UiFx* TakeFlyer();
    void Show(Platform::GameObject& copy);

    uint64_t nextSerial_ = 1;
    static inline FxManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
