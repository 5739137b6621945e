// Coins, the reward flows and the rewarded video.

#include <algorithm>
#include <cstdint>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr int kCoinLimit = 99999;
constexpr const char* kVideoPlacement = "rewardedVideo";

// In 64 bits: whatever a file or a caller holds, the sum cannot overflow.
int ClampedCoins(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, kCoinLimit)); }

void ShowBalance(int coin) {
    UiManager* ui = UiManager::Instance();
    if (ui && ui->coinText) ui->coinText->SetText(std::to_string(coin));
}

void SetInterfaceInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}

// A video that gave nothing hands the game back whole: input and the back key.
void GiveBackAfterVideo() {
    if (UiManager* ui = UiManager::Instance()) {
        ui->inputEnabled = true;
        ui->backKeyBlocked = false;
    }
}

}  // namespace

void GameManager::AddCoin(int amount) {
    if (UiManager* ui = UiManager::Instance()) ui->ShowCoinGain(UiManager::FormatPlusNumber(amount));
    user.coin = ClampedCoins(static_cast<long long>(user.coin) + amount);
    ShowBalance(user.coin);
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(11);
}

void GameManager::SpendCoin(int amount, bool altSound) {
    if (UiManager* ui = UiManager::Instance()) ui->ShowCoinGain(UiManager::FormatMinusNumber(amount));
    // The spent total is a statistic: it stops at the largest count rather than wrapping.
    user.totalUseCoin = static_cast<int32_t>(
        std::clamp<long long>(static_cast<long long>(user.totalUseCoin) + amount, 0, INT32_MAX));
    user.coin = ClampedCoins(static_cast<long long>(user.coin) - amount);
    ShowBalance(user.coin);
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(altSound ? 17 : 10);
}

Routine GameManager::AddCoinRoutine(int amount) {
    co_await WaitForSeconds(0.2f);
    AddCoin(amount);
    co_await WaitForSeconds(0.8f);
    if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->Close();
}

void GameManager::AddPopupCoins() {
    SubPopupMaker* popup = SubPopupMaker::Instance();
    if (!popup) {
        SetInterfaceInput(true);
        return;
    }
    Routines::Start(AddCoinRoutine(popup->amount), Phase::Frame, *this, "popup coins");
}

void GameManager::ReceiveGiftBox() {
    giftBoxBusy = true;
    if (ClawMachine* m = currentMachine.get()) m->HideGiftBox(true);
    // The interface's panel, also while it has not been shown yet.
    MissionHud* hud = MissionHud::Instance();
    if (UiManager* ui = UiManager::Instance(); !hud && ui) hud = ui->missionHud.get();
    if (!hud || !hud->IsProcessing()) Routines::Start(GiftBoxRoutine(), Phase::Fixed, *this, "gift box");
}

Routine GameManager::GiftBoxRoutine() {
    co_await WaitForSeconds(0.5f);
    SubPopupMaker* popup = SubPopupMaker::Instance();
    if (popup) popup->Show(33);
    while (popup && SubPopupMaker::Instance() == popup && popup->IsOpen()) co_await NextStep();
    giftBoxBusy = false;
}

void GameManager::ShowRewardedAd(int kind) {
    // An unknown kind is a caller's slip: nothing happens and input stays as it was.
    if (kind != 0 && kind != 1) {
        Log::Warning("rewarded video of unknown kind ", kind, " not shown");
        return;
    }
    Services& services = Services::Current();
    RewardedVideo& video = services.rewardedVideo();
    if (!video.IsReady(kVideoPlacement)) {
        SetInterfaceInput(true);
        return;
    }
    if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = true;
    services.analytics().CustomEvent(kind == 1 ? "2배보상광고" : "프리보상광고", {});
    // The result comes on a later frame; the manager lives for the whole run.
    if (kind == 1)
        video.Show(kVideoPlacement, [this](VideoResult r) { OnDoubleRewardAdResult(r); });
    else
        video.Show(kVideoPlacement, [this](VideoResult r) { OnAdResultShowReward(r); });
}

void GameManager::OnAdResultShowReward(VideoResult result) {
    if (result == VideoResult::Finished) {
        // The reward's sub-popup gives input and the back key back when it closes.
        if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = false;
        if (SubPopupMaker* popup = SubPopupMaker::Instance()) {
            popup->Show(18);
            return;
        }
    }
    GiveBackAfterVideo();
}

void GameManager::OnDoubleRewardAdResult(VideoResult result) {
    // The completion screen counts the tripled bonus once it has its bonus count; until
    // then a finished video is noted and the game handed back like the other results.
    if (result == VideoResult::Finished) Log::Info("the tripled mission bonus has no completion screen to count it yet");
    GiveBackAfterVideo();
}

}  // namespace Nabtopia::Game
