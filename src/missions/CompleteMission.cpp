#include "missions/CompleteMission.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

void CompleteMission::Init() {
    initialized = true;
    gameObject().SetActive(false);
}

void CompleteMission::ApplyLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

Routine CompleteMission::CollectRoutine() {
    gameObject().SetActive(false);
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
    co_return;
}

}  // namespace Nabtopia::Game
