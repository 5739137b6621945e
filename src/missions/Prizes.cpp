#include "missions/Prizes.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void ReleaseInput() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}
}  // namespace

void Prizes::Describe(Fields<Prizes>& f) { f.Field("tabNewBadges", &Prizes::tabNewBadges); }

void Prizes::Init() { initialized = true; }

void Prizes::Refresh() {}

void Prizes::SetLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

void Prizes::SwitchPage(int shownPage) {
    page = shownPage;
    ReleaseInput();
}

void Prizes::OnLockedPrize(int) { ReleaseInput(); }

Routine Prizes::ShowNameLabelRoutine(int prize) {
    nameLabelPrize = prize;
    if (UiManager* ui = UiManager::Instance()) ui->SetUiState(UiState::PrizeDetail);
    ReleaseInput();
    co_return;
}

void Prizes::CloseNameLabel() {
    if (nameLabelPrize < 0) return;
    nameLabelPrize = -1;
    if (UiManager* ui = UiManager::Instance()) ui->RestorePreviousUiState();
    ReleaseInput();
}

void Prizes::SetTabNewBadges(const std::array<bool, 2>& on) {
    for (size_t i = 0; i < tabNewBadges.size() && i < on.size(); ++i)
        if (tabNewBadges[i]) tabNewBadges[i]->SetActive(on[i]);
}

}  // namespace Nabtopia::Game
