#include "ui/UiManager.h"

namespace Nabtopia::Game {

void UiManager::Awake() { instance_ = this; }

void UiManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace Nabtopia::Game
