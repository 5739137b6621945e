#include "missions/MissionMaker.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void ReleaseInput() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}
}  // namespace

// The screen's own set-up shows and hides it once; until its content exists it stays
// hidden.
void MissionMaker::Init() {
    initialized = true;
    gameObject().SetActive(false);
}

void MissionMaker::ApplyLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

Routine MissionMaker::ApplyRoutine() {
    ReleaseInput();
    co_return;
}

void MissionMaker::OnRespinPressed() {
    ++spins;
    ReleaseInput();
}

void MissionMaker::OnSpinPressed() {
    ++spins;
    ReleaseInput();
}

}  // namespace Nabtopia::Game
