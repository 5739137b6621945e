#include "ui/UiManager.h"

#include "core/GameManager.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Game {

using namespace Platform;

void UiManager::Awake() { instance_ = this; }

void UiManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// ---- the machine's calls into the play screen ----

// Records what the play screen is asked to show; only the fade-in on entering a machine
// (2) moves the controller here.
void UiManager::SetControllerVisible(int visible) {
    controllerVisible = visible;
    CanvasGroup* group = controller.get();
    if (visible != 2 || !group || group->alpha() != 0.0f) return;
    Tweens::Cancel(group->gameObject());
    Tweens::Alpha(*group, 1.0f, 0.15f).SetEase(Ease::InOutSine);
}

void UiManager::SetFastButtonVisible(int visible) {
    fastButtonVisible = visible;
    if (visible == 0) Time::SetTimeScale(1.0f);
}

bool UiManager::CheckComboBonusPending() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->combo <= 0) return false;
    if (gm->comboBonusPending) {
        gm->comboBonusPending = false;
        return true;
    }
    gm->combo = 0;
    return false;
}

void UiManager::PlayComboResult() { ++comboResults; }

void UiManager::FadeOutCombo() {}

Routine UiManager::CountUpScoreRoutine(int count) {
    for (int i = 0; i < count; ++i) {
        if (GameManager* gm = GameManager::Instance()) gm->user.score += 1;
        co_await NextStep();
    }
}

void UiManager::PlayTransition(int kind) { transition = kind; }

// ---- the controls' calls ----

// The buttons' looks are drawn by the menu itself; this keeps the state it asks for.
void UiManager::SetMainMenuButtonsState(int mode) { mainMenuButtonsState = mode; }

void UiManager::FadeController(int mode) {
    if (mode != 0 && mode != 1) return;
    CanvasGroup* group = controller.get();
    if (mode == 1) {
        SetMainMenuButtonsState(1);
        if (!group) return;
        Tweens::Cancel(group->gameObject());
        Ref<CanvasGroup> ref = group;
        Tweens::Alpha(*group, 1.0f, 0.15f).From(0.0f).SetEase(Ease::InOutSine).OnComplete([ref] {
            if (ref) ref->blocksRaycasts = true;
        });
    } else {
        if (group) group->blocksRaycasts = false;
        SetMainMenuButtonsState(0);
        if (!group) return;
        Tweens::Cancel(group->gameObject());
        Tweens::Alpha(*group, 0.0f, 0.15f).From(1.0f).SetEase(Ease::InOutSine);
    }
}

void UiManager::ShowControl02Guide() {
    if (control02Guide) control02Guide->SetActive(true);
}

}  // namespace Nabtopia::Game
