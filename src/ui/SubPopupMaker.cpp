#include "ui/SubPopupMaker.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

namespace {
constexpr int kQuit = 0;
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
}

void SubPopupMaker::OnButtonPressed() {
    if (kind == kQuit) {
        if (GameManager* gm = GameManager::Instance()) gm->SaveAndQuit();
    }
    Close();
}

void SubPopupMaker::BindWidgets() { gameObject().SetActive(false); }

void SubPopupMaker::SetLanguage(int shownLanguage, const Platform::FontPtr&) { language = shownLanguage; }

}  // namespace Nabtopia::Game
