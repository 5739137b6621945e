#include "missions/ShowPrize.h"

#include <algorithm>
#include <random>

#include "core/GameManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
template <class T>
Ref<T> Get(GameObject& root, std::string_view path) {
    GameObject* g = root.Find(path);
    return g ? Ref<T>(g->GetComponent<T>()) : Ref<T>();
}

SaveMachineData* CurrentData() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->user.currMachineId < 0 || gm->user.currMachineId >= static_cast<int>(gm->user.myMachineData.size()))
        return nullptr;
    return &gm->user.myMachineData[static_cast<size_t>(gm->user.currMachineId)];
}

ClawMachine* CurrentCabinet() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int c = gm->user.currMachineId;
    if (c >= 0 && c < static_cast<int>(gm->machines.size()))
        if (ClawMachine* m = gm->machines[static_cast<size_t>(c)].clawMachine.get()) return m;
    return gm->currentMachine.get();
}
}  // namespace

void ShowPrize::Describe(Fields<ShowPrize>& f) {
    f.Method("HintBlinkShut", &ShowPrize::HintBlinkShut).Method("HintBlinkOpen", &ShowPrize::HintBlinkOpen);
}

void ShowPrize::Init() {
    GameObject& self = gameObject();
    if (GameObject* r = self.Find("ShowPrizeRoot")) {
        root = r->rectTransform();
        static constexpr const char* kTexts[7] = {"Text/Text_Nickname",         "Text/Text_Name",
                                                  "Text/Text_Label",            "Button_Close/Text_Label",
                                                  "Button_Photo/Text_Label",    "Hint/Image_Background/Text_Label",
                                                  "Button_Exchange/Text_Label"};
        for (size_t i = 0; i < 7; ++i) texts[i] = Get<Text>(*r, kTexts[i]);
        countText = Get<Text>(*r, "Text/Text_Count_Prize");
        hint = r->Find("Hint");
        hintIcon = Get<Image>(*r, "Hint/Image_Icon_Hint");
        if (hint) hint->SetActive(false);
    }
    self.SetActive(false);
    initialized = true;
}

void ShowPrize::SetLanguage(int shownLanguage, const FontPtr& font) {
    language = shownLanguage;
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    const int L = std::clamp(shownLanguage, 0, kLanguageCount - 1);
    if (words) {
        if (texts[2]) texts[2]->SetText(words->popupMessages(17, L));
        if (texts[3]) texts[3]->SetText(words->buttonLabels(2, L));
        if (texts[4]) texts[4]->SetText(words->buttonLabels(4, L));
        if (texts[5]) texts[5]->SetText(words->hintTexts(0, L));
        if (texts[6]) texts[6]->SetText(words->buttonLabels(14, L));
    }
    if (font)
        for (auto& t : texts)
            if (t) t->font = font;
}

void ShowPrize::Show(int shownPrize, bool fromGrab, int cell) {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    ClawMachine* m = CurrentCabinet();
    SaveMachineData* d = CurrentData();
    if (gm && gm->gameScreen == 2 && gm->currentMachine) gm->currentMachine->gameObject().SetActive(false);
    // A second Show over an open viewer keeps the mode found by the first.
    if (ControlManager* controls = ControlManager::Instance()) {
        if (!isShowing) modeBefore = controls->controlMode;
        controls->SetControlMode(ControlManager::ControlMode::PrizeView);
    }
    isShowing = true;
    won = fromGrab;
    prize = shownPrize;
    cellIndex = cell;
    rank = m && prize >= 0 && prize < static_cast<int>(m->prizes.size()) ? m->prizes[static_cast<size_t>(prize)].rank : 0;
    count = d && prize >= 0 && prize < static_cast<int>(d->collectionCount.size()) ? d->collectionCount[static_cast<size_t>(prize)] : 0;
    if (countText) countText->SetText(std::to_string(count));
    gameObject().SetActive(true);
    if (fromGrab) {
        if (ui) {
            ui->SetTopCoinState(0, false);
            ui->SetUiState(UiState::WonPrize);
        }
        if (hint) hint->SetActive(true);
        HintBlinkShut();
    } else {
        if (ui) ui->SetUiState(UiState::CollectionPrize);
        if (d && prize >= 0 && static_cast<size_t>(prize) < d->newCollection.size() && d->newCollection[static_cast<size_t>(prize)]) {
            d->newCollection[static_cast<size_t>(prize)] = false;
            if (ui) {
                ui->saveOnClose = true;
                ui->RefreshNewBadges(1);
            }
        }
    }
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (words && gm && prize >= 0 && prize < 18) {
        const int c = std::clamp(gm->user.currMachineId, 0, 2), L = std::clamp(gm->user.language, 0, kLanguageCount - 1);
        if (texts[0]) texts[0]->SetText(words->prizeNames(c, prize, L));
        if (texts[1]) texts[1]->SetText(words->prizeCaptions(c, prize, L));
    }
    if (root && ui) ui->PopIn(*root);
    else if (ui) ui->inputEnabled = true;
}

void ShowPrize::HintBlinkShut() {
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && ui->hintSprites.size() > 1) hintIcon->sprite = ui->hintSprites[1];
    Invoke("HintBlinkOpen", 0.15f);
}

void ShowPrize::HintBlinkOpen() {
    static std::mt19937 random{std::random_device{}()};
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && !ui->hintSprites.empty()) hintIcon->sprite = ui->hintSprites[0];
    const Vector3 limits = ui ? ui->blinkIntervals : Vector3{0.07f, 1.5f, 2.0f};
    const float limit = std::array<float, 3>{limits.x, limits.y, limits.z}[std::uniform_int_distribution<int>(0, 2)(random)];
    Invoke("HintBlinkShut", std::uniform_real_distribution<float>(std::min(1.0f, limit), std::max(1.0f, limit))(random));
}

void ShowPrize::Close() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    const bool wasShowing = isShowing;
    if (gm && gm->gameScreen == 2 && gm->currentMachine) gm->currentMachine->gameObject().SetActive(true);
    if (hint && hint->activeSelf()) {
        if (ui) {
            ui->SetTopCoinState(1, false);
            ui->backKeyBlocked = false;
        }
        hint->SetActive(false);
    }
    CancelInvoke();
    if (wasShowing)
        if (ControlManager* controls = ControlManager::Instance()) controls->SetControlMode(modeBefore);
    gameObject().SetActive(false);
    isShowing = false;
    prize = -1;
    if (ui) {
        if (wasShowing) ui->ResolveBackUiState();
        ui->inputEnabled = true;
    }
}

// The capture of the model comes with the preview's render target.
void ShowPrize::TakePhoto() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}

void ShowPrize::OnExchangeButton() {
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    if (count <= 0 || !popup) {
        if (ui) ui->inputEnabled = true;
        return;
    }
    if (root) root->gameObject().SetActive(false);
    popup->itemIndex = rank;
    popup->amount = count;
    popup->Show(36);
}

void ShowPrize::ExchangeCollection() {
    SaveMachineData* d = CurrentData();
    // The payment comes from the copies held now: a second confirmation finds none.
    const int coins = count * rank;
    if (count <= 0 || !d || prize < 0 || static_cast<size_t>(prize) >= d->collectionCount.size()) return;
    d->collectionCount[static_cast<size_t>(prize)] = 0;
    count = 0;
    if (countText) countText->SetText("0");
    if (UiManager* ui = UiManager::Instance()) ui->saveOnClose = true;
    Routines::Start(ExchangeRoutine(coins), Phase::Frame, *this, "exchange");
}

Routine ShowPrize::ExchangeRoutine(int coins) {
    co_await WaitForSeconds(0.2f);
    if (GameManager* gm = GameManager::Instance()) gm->AddCoin(coins);
    co_await WaitForSeconds(0.8f);
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    if (popup && popup->IsOpen()) popup->Close();
    if (root) {
        root->gameObject().SetActive(true);
        if (ui) ui->PopIn(*root);
    }
}

}  // namespace Nabtopia::Game
