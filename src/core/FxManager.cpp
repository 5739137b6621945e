#include "core/FxManager.h"

namespace Nabtopia::Game {

void FxManager::Awake() { instance_ = this; }

void FxManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void FxManager::SpawnGameFx(const Platform::Vector3&, int) { ++gameFxCount; }

void FxManager::SpawnUiText(int, int, const Platform::Vector3&) { ++uiTextCount; }

}  // namespace Nabtopia::Game
