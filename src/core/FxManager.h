#pragma once
// Pooled effects: game effects in the world and floating texts on the interface.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Nabtopia::Game {

class FxManager : public Platform::Component {
    NAB_COMPONENT(FxManager)
public:
    static FxManager* Instance() { return instance_; }
    static void Describe(Platform::Fields<FxManager>& f) {}

    void Awake() override;
    void OnDestroy() override;

    void SpawnGameFx(const Platform::Vector3& position, int kind);
    void SpawnUiText(int kind, int value, const Platform::Vector3& worldPosition);

    // Effects requested so far (what the pools will show).
    int gameFxCount = 0;
    int uiTextCount = 0;

private:
    static inline FxManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
