#include "missions/ShowPrize.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void ReleaseInput() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}
}  // namespace

void ShowPrize::Init() {
    initialized = true;
    gameObject().SetActive(false);
}

void ShowPrize::SetLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

void ShowPrize::Show(int shownPrize, bool won, int) {
    prize = shownPrize;
    if (UiManager* ui = UiManager::Instance()) ui->SetUiState(won ? UiState::WonPrize : UiState::CollectionPrize);
    gameObject().SetActive(true);
    ReleaseInput();
}

void ShowPrize::Close() {
    if (prize >= 0) {
        prize = -1;
        if (UiManager* ui = UiManager::Instance()) ui->ResolveBackUiState();
    }
    gameObject().SetActive(false);
    ReleaseInput();
}

// The photo and the exchange come with the viewer's preview and the exchange dialog.
void ShowPrize::TakePhoto() { ReleaseInput(); }

void ShowPrize::OnExchangeButton() { ReleaseInput(); }

}  // namespace Nabtopia::Game
