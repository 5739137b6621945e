#include "ui/SubPopupMaker.h"

#include "core/GameManager.h"
#include "missions/Customize.h"
#include "missions/Prizes.h"
#include "platform/GameObject.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

namespace {
constexpr int kQuit = 0;
constexpr int kConfirmPurchase = 6;
constexpr int kCustomizePage = 2;
constexpr int kPrizesPage = 3;
}

SubPopupMaker* SubPopupMaker::Instance() {
    if (instance_) return instance_;
    UiManager* ui = UiManager::Instance();
    return ui ? ui->subPopupMaker.get() : nullptr;
}

void SubPopupMaker::Awake() { instance_ = this; }

void SubPopupMaker::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void SubPopupMaker::Show(int shownKind) {
    kind = shownKind;
    UiManager* ui = UiManager::Instance();
    if (ui && !IsOpen()) ui->SetUiState(UiState::SubPopup);
    gameObject().SetActive(true);
    if (ui) ui->inputEnabled = true;
}

void SubPopupMaker::Close() {
    UiManager* ui = UiManager::Instance();
    if (ui && IsOpen()) ui->ResolveBackUiState();
    gameObject().SetActive(false);
    if (ui) ui->inputEnabled = true;
    if (ui && ui->popupOpen && ui->shownPage == kCustomizePage && ui->customize) ui->customize->SetPreviewVisible(true);
}

void SubPopupMaker::OnButtonPressed() {
    if (kind == kQuit) {
        if (GameManager* gm = GameManager::Instance()) gm->SaveAndQuit();
    }
    UiManager* ui = UiManager::Instance();
    if (kind == kConfirmPurchase && ui && ui->popupOpen) {
        // The dialog goes first, so its hide cannot lock the interface after the
        // purchase routine has given input back.
        Close();
        ui->inputEnabled = false;
        if (ui->shownPage == kPrizesPage && ui->prizes) ui->prizes->MakeUnlockRoutine(itemIndex);
        else if (ui->shownPage == kCustomizePage && ui->customize) ui->customize->MakeBuyRoutine();
        else ui->inputEnabled = true;
        return;
    }
    Close();
}

void SubPopupMaker::BindWidgets() { gameObject().SetActive(false); }

void SubPopupMaker::SetLanguage(int shownLanguage, const Platform::FontPtr&) { language = shownLanguage; }

}  // namespace Nabtopia::Game
