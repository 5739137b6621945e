/*
 * Runs the screen where a player draws three missions for the current machine, sees their worth,
 * then pays to draw again or accepts them. Init builds one reel set per machine and finds the
 * widgets, so it has to come first. OpenRoutine then brings in the reels, OnSpinPressed starts
 * SpinRoutine, and the draw passes through spinResults into the result rows. From there
 * RespinRoutine goes back to the reels, while ApplyRoutine copies spinResults into the save data
 * and starts the machine's reset. panels[1] holds the reels and panels[0] the result; they are
 * swapped, not stacked.
 */
#include "missions/MissionMaker.h"

#include <algorithm>
#include <random>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "missions/PrizeIcon.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Sprite.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr Rect kBackgroundRect{0, 0, 6.02f, 10.44f};
// The hint's places below the spin button: shown, and out of sight under the panel.
constexpr float kHintShownY = 12.0f;
constexpr float kHintHiddenY = -350.0f;

// Gives an empty Ref when the path is not found, so a missing widget does not stop Init; users of
// the stored Refs test them first.
template <class T>
Ref<T> Get(GameObject& root, std::string_view path) {
    GameObject* g = root.Find(path);
    return g ? Ref<T>(g->GetComponent<T>()) : Ref<T>();
}
Ref<RectTransform> RectAt(GameObject& root, std::string_view path) {
    GameObject* g = root.Find(path);
    return g ? Ref<RectTransform>(g->rectTransform()) : Ref<RectTransform>();
}

std::mt19937& Random() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}

// Null for a missing manager, an index out of range (callers pass -1 or a stale id) or an entry
// without a built cabinet, so the result needs a test even when the index is valid.
ClawMachine* MachineOf(GameManager* gm, int c) {
    if (!gm || c < 0 || c >= static_cast<int>(gm->machines.size())) return nullptr;
    return gm->machines[static_cast<size_t>(c)].clawMachine.get();
}

// The pointer goes into the vector myMachineData, so it holds only as long as that vector is not
// resized.
SaveMachineData* DataOf(GameManager* gm, int c) {
    if (!gm || c < 0 || c >= static_cast<int>(gm->user.myMachineData.size())) return nullptr;
    return &gm->user.myMachineData[static_cast<size_t>(c)];
}
}  // namespace

void MissionMaker::Describe(Fields<MissionMaker>& f) {
    // Invoke finds these two methods by name, so the strings here must match the ones passed to
    // Invoke in the blink methods.
    f.Method("StartHintBlink", &MissionMaker::StartHintBlink).Method("EndHintBlink", &MissionMaker::EndHintBlink);
}

void MissionMaker::Init() {
    GameObject& root = gameObject();
    root.SetActive(true);
    background = root.GetComponent<RawImage>();
    totalBonusText = Get<Text>(root, "CurrentMission/Text_Count_ResultBonus");
    for (int i = 0; i < 2; ++i)
        if (GameObject* c = root.GetChild(i)) panels[static_cast<size_t>(i)] = c->rectTransform();
    // The position in this table is the index in labels and in the texts array of ApplyLanguage,
    // so the three must keep the same order. Index 9 has no widget and stays as a gap to hold the
    // hint at 10.
    static constexpr const char* kLabels[11] = {
        "MissionSlot/Image_BG_Label/Text_Label",
        "MissionSlot/Button_Spin/Text_Label",
        "CurrentMission/Image_BG_Root01/Image_BG_Root02/Text_Label",
        "CurrentMission/Image_Bar_Result/Text_Label",
        "CurrentMission/Slot01/Image_BG_Bar/Text_Label",
        "CurrentMission/Slot02/Image_BG_Bar/Text_Label",
        "CurrentMission/Slot03/Image_BG_Bar/Text_Label",
        "CurrentMission/Button_Respin/Text_Label",
        "CurrentMission/Button_Apply/Text_Label",
        nullptr,
        "MissionSlot/Hint/Image_Background/Text_Hint"};
    for (size_t i = 0; i < 11; ++i)
        if (kLabels[i]) labels[i] = Get<Text>(root, kLabels[i]);
    hint[0] = RectAt(root, "MissionSlot/Hint");
    hint[1] = RectAt(root, "MissionSlot/Hint/Image_Icon_Hint");
    hintIcon = Get<Image>(root, "MissionSlot/Hint/Image_Icon_Hint");
    spinButton = {RectAt(root, "MissionSlot/Button_Spin"), Get<CanvasGroup>(root, "MissionSlot/Button_Spin")};
    infoButton = {RectAt(root, "MissionSlot/Button_Info"), Get<CanvasGroup>(root, "MissionSlot/Button_Info")};

    GameManager* gm = GameManager::Instance();
    const GameObject* tpl = Engine::Current()->resources().LoadTemplate("Prefabs/Ui/SlotMachine");
    slotMachines.clear();
    const size_t machines = gm ? gm->machines.size() : 0;
    // An entry is pushed even when the template or the panel is missing, because slotMachines is
    // indexed by machine id; skipping one would shift the machines after it.
    for (size_t i = 0; i < machines; ++i) {
        SlotMachine s;
        if (tpl && panels[1]) {
            GameObject* copy = Instantiate(*tpl, &panels[1]->gameObject());
            copy->transform().SetLocalScale({1, 1, 1});
            copy->transform().SetLocalPosition(Vector3::Zero());
            s.missionslotGo = copy;
            s.missionSlotScript = copy->GetComponent<PrizeMissionSlot>();
            if (s.missionSlotScript) {
                // The index is set before Init so that the script already knows its machine when
                // it sets itself up.
                s.missionSlotScript->machineIndex = static_cast<int>(i);
                s.missionSlotScript->Init();
            }
        }
        slotMachines.push_back(s);
    }
    for (size_t k = 0; k < 3; ++k) {
        const std::string slot = "CurrentMission/Slot0" + std::to_string(k + 1) + "/";
        CurrentMissionSlot& c = currentSlots[k];
        c.icon = Get<Image>(root, slot + "Image_Icon_Prize");
        c.rank = Get<Image>(root, slot + "Image_Icon_Rank");
        c.prizeCountText = Get<Text>(root, slot + "Image_BG_Bar/Text_Count_Prize");
        c.resultText = Get<Text>(root, slot + "Text_Count_Coin");
        if (GameObject* g = root.Find(slot + "Image_Icon_New")) {
            c.newPrize = g;
            g->SetActive(false);
        }
    }
    for (auto& p : panels)
        if (p) p->gameObject().SetActive(false);
    root.SetActive(false);
    // Set after the root is hidden, so that the enable and disable caused by this method return
    // early instead of starting or stopping the blink and the scroll.
    initialized = true;
}

void MissionMaker::ApplyLanguage(int shownLanguage, const FontPtr& font) {
    // The language is recorded as given, even when no text table exists yet; the clamped copy L
    // serves just for the lookups below.
    language = shownLanguage;
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (!words) return;
    const int L = std::clamp(shownLanguage, 0, kLanguageCount - 1);
    const std::string texts[11] = {words->popupMessages(18, L), words->buttonLabels(7, L), words->popupMessages(19, L),
                                   words->popupMessages(21, L), words->popupMessages(20, L), words->popupMessages(20, L),
                                   words->popupMessages(20, L), words->buttonLabels(10, L), words->buttonLabels(11, L),
                                   std::string(),               words->hintTexts(1, L)};
    for (size_t i = 0; i < 11; ++i) {
        if (i == 9 || !labels[i]) continue;
        labels[i]->SetText(texts[i]);
        // Without a font the label keeps the one it has.
        if (font) labels[i]->font = font;
    }
}

void MissionMaker::OnEnable() {
    if (!initialized) return;
    StartHintBlink();
    RefreshCurrentReels();
    Ref<MissionMaker> self(this);
    // One pass moves t from 0 to 1 in 0.8 s and then restarts. The callback holds a Ref and tests
    // it, rather than relying on a bare this pointer.
    scrollTweenId = Tweens::Value(gameObject(), 0.0f, 1.0f, 0.8f).SetLoopRestart(-1).OnUpdate([self](float t) {
        if (self) self->ScrollBackground(t);
    });
}

void MissionMaker::OnDisable() {
    if (!initialized) return;
    // The two blink methods keep scheduling each other, so the chain has to be cut here. The
    // sprite and the uv rectangle are then put back, since either may have been caught halfway.
    CancelInvoke();
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && !ui->hintSprites.empty()) hintIcon->sprite = ui->hintSprites[0];
    Tweens::Current().Cancel(scrollTweenId);
    if (background) background->uvRect = kBackgroundRect;
}

void MissionMaker::ScrollBackground(float t) {
    // The shift runs from 0 to -1, one whole texture unit, so with a repeating texture the picture
    // at the restart is the same as at the end.
    if (background) background->uvRect = Rect{-t, 0, kBackgroundRect.width, kBackgroundRect.height};
}

void MissionMaker::StartHintBlink() {
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && ui->hintSprites.size() > 1) hintIcon->sprite = ui->hintSprites[1];
    // The second sprite stays for 0.15 s; EndHintBlink then restores the first and schedules the
    // next blink.
    Invoke("EndHintBlink", 0.15f);
}

void MissionMaker::EndHintBlink() {
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && !ui->hintSprites.empty()) hintIcon->sprite = ui->hintSprites[0];
    const Vector3 limits = ui ? ui->blinkIntervals : Vector3{0.07f, 1.5f, 2.0f};
    // One of the three limits is picked with equal chance. With the fallback values, 0.07 gives a
    // wait of 0.07 to 1 s, 1.5 gives 1 to 1.5 s and 2.0 gives 1 to 2 s, so short and long pauses
    // mix.
    const float limit = std::array<float, 3>{limits.x, limits.y, limits.z}[std::uniform_int_distribution<int>(0, 2)(Random())];
    // Between 1 s and the limit, whichever of the two is the lower bound.
    const float lo = std::min(1.0f, limit), hi = std::max(1.0f, limit);
    Invoke("StartHintBlink", std::uniform_real_distribution<float>(lo, hi)(Random()));
}

PrizeMissionSlot* MissionMaker::CurrentSlotMachine() const {
    GameManager* gm = GameManager::Instance();
    // Without a manager the id becomes -1 and the range check below turns it into a null result.
    const int c = gm ? gm->user.currMachineId : -1;
    if (c < 0 || c >= static_cast<int>(slotMachines.size())) return nullptr;
    return slotMachines[static_cast<size_t>(c)].missionSlotScript.get();
}

// Prizes unlocked since the reels were built (bought, or the cabinet built after the
// screen) join the reels.
void MissionMaker::RefreshCurrentReels() {
    PrizeMissionSlot* s = CurrentSlotMachine();
    if (!s) return;
    GameManager* gm = GameManager::Instance();
    if (ClawMachine* m = MachineOf(gm, s->machineIndex)) {
        // The drawable prizes are ensured before the new unlocks are collected, and the rows are
        // added last. AddNewRows also runs without a cabinet, as PrepareMachine may have collected
        // unlocks without adding rows.
        PrizeMissionSlot::EnsureDrawablePrizes(*m, DataOf(gm, s->machineIndex));
        s->CollectNewUnlocks(s->machineIndex);
    }
    s->AddNewRows();
}

void MissionMaker::PrepareMachine(int machine) {
    GameManager* gm = GameManager::Instance();
    SaveMachineData* d = DataOf(gm, machine);
    ClawMachine* m = MachineOf(gm, machine);
    // Nothing is restored unless a set was applied before (ApplyRoutine sets initMission) and the
    // save holds at least three missions, which the loop below indexes unchecked.
    if (!d || !d->initMission || d->currentMission.size() < 3) return;
    for (size_t i = 0; i < 3; ++i) {
        if (m) m->pooledPrizeIndex[i] = d->currentMission[i].prizeIndex;
        // The saved set also goes into spinResults, so the result rows can be filled from it
        // without a new spin.
        spinResults[i].prizeId = d->currentMission[i].prizeIndex;
        spinResults[i].maxCount = d->currentMission[i].countMax;
    }
    if (machine >= 0 && machine < static_cast<int>(slotMachines.size()))
        if (PrizeMissionSlot* s = slotMachines[static_cast<size_t>(machine)].missionSlotScript.get())
            s->CollectNewUnlocks(machine);
}

void MissionMaker::SetSpinButtons(bool on) {
    for (Fade* b : {&spinButton, &infoButton}) {
        if (!b->group) continue;
        // Clicks are blocked at once while the fade to 0.3 is still running, so a second press
        // cannot slip in during it. Switching on restores full alpha without a fade.
        b->group->blocksRaycasts = on;
        if (on) b->group->SetAlpha(1);
        else Tweens::Alpha(*b->group, 0.3f, 0.2f);
    }
}

Routine MissionMaker::OpenRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    // The id is read once, before the waits, so the cabinet hidden and the reels shown below
    // belong to the same machine.
    const int c = gm ? gm->user.currMachineId : 0;
    if (gm) gm->gameScreen = 1;
    if (ui) {
        ui->SetCoinHighlight(0);
        ui->LockMainMenuButtons(true);
    }
    co_await WaitForSeconds(0.1f);
    if (ui) ui->PlayTransition(0);
    co_await WaitForSeconds(0.35f);
    if (ClawMachine* m = MachineOf(gm, c)) m->gameObject().SetActive(false);
    // Enabling the object runs OnEnable, which refreshes the reels and starts the blink and the
    // scroll, before the reel set itself is shown.
    gameObject().SetActive(true);
    if (c >= 0 && c < static_cast<int>(slotMachines.size()) && slotMachines[static_cast<size_t>(c)].missionslotGo)
        slotMachines[static_cast<size_t>(c)].missionslotGo->SetActive(true);
    if (panels[1]) panels[1]->gameObject().SetActive(true);
    co_await WaitForSeconds(0.8f);
    if (ui) ui->PlayTransition(1);
    co_await WaitForSeconds(0.6f);
    if (gm && ui && !gm->user.prizeShopTutorial && ui->missionSlotGuide) ui->missionSlotGuide->SetActive(true);
    if (ui) ui->SlideMainMenu(1);
    if (hint[0]) Tweens::MoveAnchoredY(*hint[0], kHintShownY, 0.25f).SetEase(Ease::OutQuint);
    // Input comes back last, after waits of 0.1, 0.35, 0.8 and 0.6 s, about 1.85 s in total, so
    // nothing can be pressed during the transition.
    if (ui) ui->inputEnabled = true;
}

void MissionMaker::OnSpinPressed() {
    PrizeMissionSlot* slot = CurrentSlotMachine();
    if (spinRunning || !slot || !slot->CanSpin()) {
        // Nothing to draw from: the button gives input back.
        if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
        return;
    }
    totalBonus = 0;
    SetSpinButtons(false);
    if (UiManager* ui = UiManager::Instance()) ui->SlideMainMenu(0);
    if (hint[0]) Tweens::MoveAnchoredY(*hint[0], kHintHiddenY, 0.25f).SetEase(Ease::InQuint);
    // Raised before the routine starts and cleared at the end of SpinRoutine, so a press in
    // between is turned away by the check above.
    spinRunning = true;
    Routines::Start(SpinRoutine(), Phase::Fixed, *this, "spin");
}

// Fills one row per spin result and adds up rank times count: rank 3 with 4 prizes gives 12, and
// rows of 12, 5 and 8 show a total of 25. A result whose prize index is invalid is skipped,
// leaving its row untouched and adding nothing.
int MissionMaker::FillResultRows() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    const int c = gm ? gm->user.currMachineId : 0;
    ClawMachine* m = MachineOf(gm, c);
    SaveMachineData* d = DataOf(gm, c);
    int total = 0;
    for (size_t i = 0; i < 3; ++i) {
        const SpinResult& r = spinResults[i];
        if (!m || r.prizeId < 0 || r.prizeId >= static_cast<int>(m->prizes.size())) continue;
        const Prize& p = m->prizes[static_cast<size_t>(r.prizeId)];
        CurrentMissionSlot& row = currentSlots[i];
        // Without save data, or with a collection list too short for this prize, it counts as not
        // collected and the new mark is shown.
        const bool collected = d && static_cast<size_t>(r.prizeId) < d->collection.size() && d->collection[static_cast<size_t>(r.prizeId)];
        if (row.newPrize) row.newPrize->SetActive(!collected);
        if (row.icon) row.icon->sprite = PrizeIconSprite(*m, r.prizeId, 0);
        const int v = p.rank * r.maxCount;
        // Ranks count from 1 and the icons from 0, so rank 1 takes rankIcons[0]; a rank outside
        // the list keeps the old icon.
        if (row.rank && ui && p.rank >= 1 && p.rank <= static_cast<int>(ui->rankIcons.size())) {
            row.rank->sprite = ui->rankIcons[static_cast<size_t>(p.rank - 1)];
            row.rank->SetNativeSize();
        }
        if (row.resultText) row.resultText->SetText(std::to_string(v));
        if (row.prizeCountText) row.prizeCountText->SetText(std::to_string(r.maxCount));
        total += v;
    }
    if (totalBonusText) totalBonusText->SetText(std::to_string(total));
    return total;
}

Routine MissionMaker::SpinRoutine() {
    GameManager* gm = GameManager::Instance();
    const int c = gm ? gm->user.currMachineId : 0;
    co_await WaitForSeconds(0.1f);
    if (PrizeMissionSlot* slot = CurrentSlotMachine())
        co_await WaitUntilDone(Routines::Start(slot->SpinRoutine(), Phase::Fixed, *slot));
    totalBonus = FillResultRows();
    if (c >= 0 && c < static_cast<int>(slotMachines.size()) && slotMachines[static_cast<size_t>(c)].missionslotGo)
        slotMachines[static_cast<size_t>(c)].missionslotGo->SetActive(false);
    if (panels[1]) panels[1]->gameObject().SetActive(false);
    SetSpinButtons(true);
    co_await WaitForSeconds(0.1f);
    ShowCurrentMission();
    spinRunning = false;
}

void MissionMaker::ShowCurrentMission() {
    // Stops the hint blink, as the hint slides out of sight here; RespinRoutine starts it again.
    CancelInvoke();
    UiManager* ui = UiManager::Instance();
    if (ui) {
        ui->LockMainMenuButtons(false);
        ui->SlideMainMenu(0);
    }
    if (hint[0]) Tweens::MoveAnchoredY(*hint[0], kHintHiddenY, 0.25f).SetEase(Ease::InQuint);
    if (panels[0]) {
        if (ui) ui->PopIn(*panels[0]);
        else panels[0]->gameObject().SetActive(true);
    }
}

// Takes no coins: it opens popup 15 with the price when the balance covers it, or popup 16 when it
// does not. With a price of 50, a balance of 50 still passes and 49 does not.
void MissionMaker::OnRespinPressed() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    if (!gm) return;
    const int price = gm->gameStatus.respinCoin;
    if (gm->user.coin >= price) {
        if (ui) ui->LockMainMenuButtons(false);
        if (popup) {
            popup->amount = price;
            popup->Show(15);
        }
    } else if (popup) {
        popup->Show(16);
    }
    if (ui) ui->inputEnabled = true;
}

Routine MissionMaker::RespinRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    // The balance is checked again when the confirmation comes back, and one respin is
    // paid once however often it is confirmed.
    if (!gm || respinPending || gm->user.coin < gm->gameStatus.respinCoin) co_return;
    // Set before the first wait, since a second confirmation could otherwise enter while this one
    // is suspended and pay again.
    respinPending = true;
    if (ui) ui->LockMainMenuButtons(true);
    co_await WaitForSeconds(0.05f);
    gm->SpendCoin(gm->gameStatus.respinCoin, false);
    co_await WaitForSeconds(0.7f);
    // The blink was cancelled by ShowCurrentMission. The screen stayed enabled, so OnEnable will
    // not restart it.
    StartHintBlink();
    if (ui) ui->SlideMainMenu(1);
    if (hint[0]) Tweens::MoveAnchoredY(*hint[0], kHintShownY, 0.25f).SetEase(Ease::OutQuint);
    const int c = gm->user.currMachineId;
    if (c >= 0 && c < static_cast<int>(slotMachines.size()) && slotMachines[static_cast<size_t>(c)].missionslotGo)
        slotMachines[static_cast<size_t>(c)].missionslotGo->SetActive(true);
    if (panels[0]) panels[0]->gameObject().SetActive(false);
    SubPopupMaker* popup = ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance();
    if (popup && popup->IsOpen()) popup->Close();
    if (panels[1]) panels[1]->gameObject().SetActive(true);
    if (ui) {
        ui->SetCoinHighlight(0);
        // The reels are back as the opening left them: the dialog's block of the key ends here.
        ui->backKeyBlocked = false;
    }
    respinPending = false;
}

Routine MissionMaker::ApplyRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    const int c = gm ? gm->user.currMachineId : 0;
    SaveMachineData* d = DataOf(gm, c);
    ClawMachine* m = MachineOf(gm, c);
    if (!d || !m) {
        if (ui) ui->inputEnabled = true;
        co_return;
    }
    if (ui) {
        ui->inputEnabled = false;
        ui->backKeyBlocked = true;
        ui->PlayTransition(0);
    }
    co_await WaitForSeconds(0.7f);
    totalBonus = 0;
    // A save with fewer than three missions is rebuilt with defaults, so the loop below can index
    // three entries.
    if (d->currentMission.size() < 3) d->currentMission.assign(3, MissionInfo{});
    for (MissionInfo& x : d->currentMission) x.count = x.countMax = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The outgoing prize index must be handed to the machine before the next line overwrites
        // it, because the reset started below runs after the save already names the new prizes.
        m->pooledPrizeIndex[i] = d->currentMission[i].prizeIndex;
        d->currentMission[i].prizeIndex = spinResults[i].prizeId;
        d->currentMission[i].countMax = spinResults[i].maxCount;
    }
    if (panels[0]) panels[0]->gameObject().SetActive(false);
    d->initMission = true;
    // The machine's own reset: pools for the new prizes, a fresh fill, the HUD and the controls.
    if (gm) gm->machineRoutine = Routines::Start(m->ResetMachineRoutine(), Phase::Frame, *m, "reset machine");
    gameObject().SetActive(false);
}

}  // namespace Nabtopia::Game
