#include "missions/Customize.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void ReleaseInput() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}
}  // namespace

void Customize::Describe(Fields<Customize>& f) { f.Field("tabNewBadges", &Customize::tabNewBadges); }

void Customize::Init() { initialized = true; }

void Customize::Refresh() {}

void Customize::SetLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

Routine Customize::SwitchTabRoutine(int shownTab) {
    tab = shownTab;
    ReleaseInput();
    co_return;
}

// Trying and equipping an item come with the screen's item lists; until then the tap
// only gives input back.
Routine Customize::TryRoutine(int, int) {
    ReleaseInput();
    co_return;
}

void Customize::OnLockedProp(int, int) { ReleaseInput(); }

Routine Customize::EquipRoutine(int, int) {
    ReleaseInput();
    co_return;
}

void Customize::ClosePreview() {}

void Customize::SetTabNewBadges(const std::array<bool, 3>& on) {
    for (size_t i = 0; i < tabNewBadges.size() && i < on.size(); ++i)
        if (tabNewBadges[i]) tabNewBadges[i]->SetActive(on[i]);
}

}  // namespace Nabtopia::Game
