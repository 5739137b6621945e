#include "core/FxManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

void FxManager::Describe(Fields<FxManager>& f) { f.Field("gameFx", &FxManager::gameFx).Field("uiFx", &FxManager::uiFx); }

GameObject* FxManager::FindTopCanvas() const {
    Engine* engine = gameObject().engine();
    return engine ? engine->Find("UiCamera/Canvas/Canvas_Top") : nullptr;
}

namespace {

// A hidden copy of `prefab` under `parent`, at the parent's origin.
GameObject* MakeCopy(const GameObject& prefab, GameObject& parent) {
    GameObject* copy = Instantiate(prefab, &parent);
    copy->SetActive(false);
    if (RectTransform* rt = copy->rectTransform()) rt->SetAnchoredPosition({0, 0});
    else copy->transform().SetLocalPosition(Vector3::Zero());
    copy->transform().SetLocalScale(Vector3::One());
    return copy;
}

}  // namespace

void FxManager::Awake() {
    instance_ = this;
    GameObject* top = FindTopCanvas();
    GameObject* holder = GameObject::Create("UiFxPool", top, true);
    holder->transform().SetLocalPosition(Vector3::Zero());
    holder->transform().SetLocalScale(Vector3::One());
    holder->transform().SetAsLastSibling();
    uiFxPool = holder;
    if (!top && !uiFx.empty()) Log::Warning("FxManager: no \"UiCamera/Canvas/Canvas_Top\"; interface effects are not drawn");

    for (size_t k = 0; k < gameFx.size(); ++k) {
        Fx& e = gameFx[k];
        e.pool.clear();
        if (!e.prefab) {
            if (e.count > 0) Log::Error("FxManager: game effect ", k, " has no template");
            continue;
        }
        // Interface-made effects must sit on a canvas to be drawn.
        GameObject& parent = e.prefab->transform().IsRect() ? *holder : gameObject();
        for (int i = 0; i < e.count; ++i) e.pool.emplace_back(&MakeCopy(*e.prefab, parent)->transform());
    }
    for (size_t k = 0; k < uiFx.size(); ++k) {
        Fx02& e = uiFx[k];
        e.pool.clear();
        if (!e.prefab || !e.prefab->GetComponent<UiFx>()) {
            if (e.count > 0) Log::Error("FxManager: interface effect ", k, " has no template with a UiFx");
            continue;
        }
        for (int i = 0; i < e.count; ++i) e.pool.emplace_back(MakeCopy(*e.prefab, *holder)->GetComponent<UiFx>());
    }
}

void FxManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    // The interface copies live under another object's canvas; they go with their manager.
    if (uiFxPool && !uiFxPool->destroyPending()) Destroy(uiFxPool.get());
}

template <class T>
T* FxManager::FirstFree(const std::vector<Ref<T>>& pool) {
    // A copy's own flag, not its place in the hierarchy: a copy shown while an ancestor is
    // hidden is still taken.
    for (const Ref<T>& c : pool)
        if (T* p = c.get(); p && !p->gameObject().activeSelf()) return p;
    return nullptr;
}

void FxManager::Show(GameObject& copy) {
    copy.transform().SetAsLastSibling();
    copy.SetActive(true);
}

void FxManager::SpawnGameFx(const Vector3& position, int kind) {
    ++gameFxCount;
    Transform* t = kind >= 0 && kind < static_cast<int>(gameFx.size()) ? FirstFree(gameFx[static_cast<size_t>(kind)].pool) : nullptr;
    // Under a hidden parent it would only play once that shows again, out of place.
    if (!t || !t->gameObject().parent()->activeInHierarchy()) {
        ++droppedCount;
        return;
    }
    t->SetPosition(position);
    Show(t->gameObject());
}

void FxManager::SpawnUiText(int kind, int value, const Vector3& worldPosition) {
    ++uiTextCount;
    bool shown = uiFxPool && uiFxPool->activeInHierarchy();
    UiFx* fx = shown && kind >= 0 && kind < static_cast<int>(uiFx.size()) ? FirstFree(uiFx[static_cast<size_t>(kind)].pool) : nullptr;
    if (!fx) {
        ++droppedCount;
        return;
    }
    if (Text* label = fx->FindText()) label->SetText(UiManager::FormatPlusNumber(value));
    fx->worldPosition = worldPosition;
    fx->armed = true;
    fx->spawnSerial = nextSerial_++;
    Show(fx->gameObject());
}

UiFx* FxManager::TakeFlyer() {
    if (uiFx.size() <= PrizeFlyer || !uiFxPool || !uiFxPool->activeInHierarchy()) return nullptr;
    const std::vector<Ref<UiFx>>& pool = uiFx[PrizeFlyer].pool;
    // Each round frees one copy; a report that spawns again may take it first.
    for (size_t round = 0; round <= pool.size(); ++round) {
        if (UiFx* free = FirstFree(pool)) return free;
        UiFx* done = nullptr;
        UiFx* oldest = nullptr;
        for (const Ref<UiFx>& c : pool) {
            UiFx* f = c.get();
            if (!f) continue;
            if (!f->armed && !f->flightPending()) {
                done = f;  // arrived, only lingering before it hides
                break;
            }
            if (!oldest || f->spawnSerial < oldest->spawnSerial) oldest = f;
        }
        UiFx* take = done ? done : oldest;
        if (!take) return nullptr;
        // Hiding a copy in flight reports its arrival now.
        take->gameObject().SetActive(false);
        if (!take->gameObject().activeSelf()) return take;
    }
    return nullptr;
}

void FxManager::SpawnUiFx(const Vector3& worldPosition, RectTransform* target, int slot, UiFx::Arrival onArrival) {
    ++flyerCount;
    UiFx* fx = TakeFlyer();
    if (!fx) {
        // Nothing to fly: the prize still counts.
        ++droppedCount;
        if (onArrival) onArrival(slot);
        return;
    }
    fx->worldPosition = worldPosition;
    fx->target = target;
    fx->slot = slot;
    fx->SetArrival(std::move(onArrival));
    fx->armed = true;
    fx->spawnSerial = nextSerial_++;
    Show(fx->gameObject());
}

}  // namespace Nabtopia::Game
