#include "missions/MissionHud.h"

#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "ui/UiManager.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {

using namespace Platform;

void MissionHud::Describe(Fields<MissionHud>& f) { f.Method("FinishUncounted", &MissionHud::FinishUncounted); }

void MissionHud::Awake() { instance_ = this; }

void MissionHud::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// The slots' prizes and counts come with the mission sets.
void MissionHud::Init() {}

void MissionHud::ApplyLanguage(int shownLanguage, const FontPtr&) { language = shownLanguage; }

void MissionHud::OnPrizeInBasket(GameObject& prize) {
    if (SubPopupMaker* popup = SubPopupMaker::Instance(); popup && popup->IsOpen() && popup->kind != 33) {
        if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = true;
        popup->Close();
    }
    processing = true;
    GameManager* gm = GameManager::Instance();
    ClawMachine* m = gm ? gm->currentMachine.get() : nullptr;
    if (!m) return;
    if (m->IsGrabbing()) m->prizeCounted = true;
    else if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(0);
    for (size_t i = 0; i < m->livePrizes.size(); ++i) {
        CurrPrizeInfo& info = m->livePrizes[i];
        if (info.prizeT.get() != &prize.transform()) continue;
        Vector3 p = info.prizeT->position();
        if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(35);
        if (FxManager* fx = FxManager::Instance()) fx->SpawnGameFx(p, 0);
        prize.SetActive(false);
        info.prizeT->SetLocalPosition(Vector3::Zero());
        info.prizeT->SetLocalEulerAngles(Vector3::Zero());
        if (info.prizeR) info.prizeR->isKinematic = true;
        if (info.index >= 0 && info.index < static_cast<int>(m->prizes.size()))
            rankPoints += m->prizes[static_cast<size_t>(info.index)].rank;
        m->livePrizes.erase(m->livePrizes.begin() + static_cast<std::ptrdiff_t>(i));
        ++prizesReceived;
        break;
    }
    // The flying icon and the mission count come with the result sequence; until then
    // the prize ends its processing as an uncounted one.
    Invoke("FinishUncounted", 0.8f);
}

void MissionHud::FinishUncounted() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    if (gm && ui && gm->controlResumeCount > 0) ui->SetControllerVisible(1);
    processing = false;
}

}  // namespace Nabtopia::Game
