/*
 * Counts prizes that land in the basket towards the three missions of the current machine and
 * plays the sequence that follows. A landing goes from OnPrizeInBasket, by way of a flying icon,
 * to AddMissionCount, which changes the user's data at once but only queues what is to be shown.
 * ResultRoutine then works through rankPoints, newPrizes and progressedSlots with waits between
 * its steps, so more prizes can join the queues while it runs. The slots are a view of the saved
 * missions and can be rebuilt from them by ResetSlots; Init has to bind them to the scene objects
 * first.
 */
#include "missions/MissionHud.h"

#include <algorithm>

#include "controls/ControlManager.h"
#include "core/AdMobManager.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/CompleteMission.h"
#include "missions/PrizeIcon.h"
#include "missions/ResultFx.h"
#include "missions/ShowPrize.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Sprite.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
// Off the left edge, where the slots stand (at the arrows' shift of 180 they would still
// cover the middle of the cabinet).
constexpr Vector2 kHiddenPos{-300, 0};
constexpr int kCompletedKey = 4;
constexpr int kBarColour = 24;
constexpr int kBarCompleteColour = 25;
// Ceiling of the stored count per prize kind: a count of 999 stays 999 when another one lands.
constexpr int kMaxCollectionCount = 999;

void PlaySfx(int n) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(n);
}

bool PopupOpen() {
    SubPopupMaker* popup = SubPopupMaker::Instance();
    return popup && popup->IsOpen();
}

// Null for a missing machine or an index outside its list. The pointer leads into the machine's
// own vector, so use it at once and do not keep it.
const Prize* PrizeOf(const ClawMachine* m, int index) {
    if (!m || index < 0 || index >= static_cast<int>(m->prizes.size())) return nullptr;
    return &m->prizes[static_cast<size_t>(index)];
}

// A step of a routine that runs as a routine of its own, waited for by the caller.
RoutineHandle Sub(Routine&& routine, const Object& owner) { return Routines::Start(std::move(routine), Phase::Fixed, owner); }
}  // namespace

// Invoke finds these methods by name, so the strings here and those passed to Invoke in
// OnPrizeInBasket and AddMissionCount have to stay the same.
void MissionHud::Describe(Fields<MissionHud>& f) {
    f.Method("FinishUncounted", &MissionHud::FinishUncounted);
    f.Method("ShowComboStart", &MissionHud::ShowComboStart);
    f.Method("ShowComboCount", &MissionHud::ShowComboCount);
}

void MissionHud::Awake() { instance_ = this; }

// Clears the shared pointer only if it is still this object's, so a HUD destroyed after another
// one woke up does not take the new one away.
void MissionHud::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// Binds by child order: child i is slot i, and in it child 0 is the icon, 1 the bar and 2 the
// text, so reordering the scene objects changes what is bound. A missing child leaves its
// reference empty, which the other methods test for. Ends off screen and inactive until Show.
void MissionHud::Init() {
    root = gameObject().rectTransform();
    UiManager* ui = UiManager::Instance();
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = gameObject().GetChild(static_cast<int>(i));
        if (!slot) continue;
        Hud& h = slots[i];
        h.RootRectT = slot->rectTransform();
        if (GameObject* c = slot->GetChild(0)) h.PrizeImage = c->GetComponent<Image>();
        if (GameObject* c = slot->GetChild(1)) h.CountBar = c->GetComponent<Image>();
        if (GameObject* c = slot->GetChild(2)) h.CountText = c->GetComponent<Text>();
        if (h.CountBar && ui) h.CountBar->SetColor(ui->PaletteColor(10));
    }
    if (root) root->SetAnchoredPosition(kHiddenPos);
    gameObject().SetActive(false);
}

// Null unless the machine index is in range and at least three missions exist, so callers may
// index currentMission with 0 to 2 without a size test. The pointer leads into the user's vector
// and does not survive a resize of it.
SaveMachineData* MissionHud::CurrentData() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int c = gm->user.currMachineId;
    if (c < 0 || c >= static_cast<int>(gm->user.myMachineData.size())) return nullptr;
    SaveMachineData& d = gm->user.myMachineData[static_cast<size_t>(c)];
    return d.currentMission.size() >= 3 ? &d : nullptr;
}

// Puts the slots back at the hidden position first, so the slide starts from the left edge even if
// they were already in view.
void MissionHud::Show(float delay) {
    ResetSlots();
    gameObject().SetActive(true);
    if (!root) return;
    root->SetAnchoredPosition(kHiddenPos);
    Tweens::MoveAnchored(*root, {0, 0}, 0.2f).SetEase(Ease::OutSine).SetDelay(delay);
}

void MissionHud::Hide() {
    if (!root) {
        Deactivate();
        return;
    }
    // The object stays active until the slide has ended; deactivating it here would cut the
    // movement off.
    Tweens::MoveAnchored(*root, kHiddenPos, 0.2f).SetEase(Ease::InSine).OnComplete([this] { Deactivate(); });
}

void MissionHud::Deactivate() { gameObject().SetActive(false); }

void MissionHud::ResetSlots() {
    // Must be zeroed before the loop, because RefreshSlot adds to the count for each completed
    // slot. With two missions complete the loop ends at 2; without the reset a second call would
    // go on from there.
    completedInSet = 0;
    celebrated = {};
    for (int i = 0; i < 3; ++i) RefreshSlot(i);
}

void MissionHud::SetCompleteText(Hud& h, int shownLanguage, const FontPtr& font) {
    if (!h.CountText) return;
    if (LocalizeTextManager* words = LocalizeTextManager::Instance())
        h.CountText->SetText(words->statusWords(std::clamp(shownLanguage, 0, kLanguageCount - 1), kCompletedKey));
    if (font) h.CountText->font = font;
}

void MissionHud::RefreshSlot(int slot) {
    SaveMachineData* d = CurrentData();
    if (!d || slot < 0 || slot > 2) return;
    const MissionInfo& m = d->currentMission[static_cast<size_t>(slot)];
    Hud& h = slots[static_cast<size_t>(slot)];
    // Needs no null test: CurrentData returned data, so the manager exists and the machine index
    // is not negative. The machines list is a separate vector, so its upper bound is still checked
    // below.
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    const int c = gm->user.currMachineId;
    const ClawMachine* machine =
        c < static_cast<int>(gm->machines.size()) ? gm->machines[static_cast<size_t>(c)].clawMachine.get() : nullptr;
    if (h.PrizeImage) {
        // The rendered icons are larger than the slot: the slot's own size holds.
        h.PrizeImage->sprite = machine ? PrizeIconSprite(*machine, m.prizeIndex, 1) : nullptr;
        h.PrizeImage->SetColor({1, 1, 1, h.PrizeImage->sprite ? 1.0f : 0.0f});
    }
    if (m.complete) {
        // Follows the saved flags, so a set restored half done counts what it has.
        completedInSet = std::min(3, completedInSet + 1);
        // A mission that was already complete when the slots are built counts as celebrated, so
        // ResultRoutine does not play its banner again.
        celebrated[static_cast<size_t>(slot)] = true;
        SetCompleteText(h, gm->user.language, ui ? ui->FontFor(gm->user.language) : nullptr);
        if (h.CountBar) {
            if (ui) h.CountBar->SetColor(ui->PaletteColor(kBarCompleteColour));
            h.CountBar->SetFillAmount(1);
        }
        return;
    }
    if (h.CountText) {
        // The slot may still carry the language font of the completed word, so the fraction sets
        // its own font back.
        if (ui && !ui->fonts.empty()) h.CountText->font = ui->fonts[0];
        UiManager::SetFractionText(*h.CountText, m.count, m.countMax);
    }
    if (h.CountBar) {
        // 3 of 4 fills the bar to 0.75; a maximum of 0 gives an empty bar instead of a division by
        // zero.
        h.CountBar->SetFillAmount(m.countMax > 0 ? static_cast<float>(m.count) / static_cast<float>(m.countMax) : 0);
        if (ui) h.CountBar->SetColor(ui->PaletteColor(kBarColour));
    }
}

void MissionHud::ApplyLanguage(int shownLanguage, const FontPtr& font) {
    language = shownLanguage;
    GameManager* gm = GameManager::Instance();
    const int userLanguage = gm ? gm->user.language : shownLanguage;
    for (int i = 0; i < 3; ++i) ApplySlotLanguage(i, userLanguage, font);
}

// Only a completed slot shows a word; the others show a fraction, which stays the same in each
// language and keeps its font.
void MissionHud::ApplySlotLanguage(int slot, int shownLanguage, const FontPtr& font) {
    SaveMachineData* d = CurrentData();
    if (!d || slot < 0 || slot > 2 || !d->currentMission[static_cast<size_t>(slot)].complete) return;
    SetCompleteText(slots[static_cast<size_t>(slot)], shownLanguage, font);
}

// Takes a landed prize out of play and sends it on to be counted. From here processing stays true
// until FinishUncounted or the end of ResultRoutine clears it.
void MissionHud::OnPrizeInBasket(GameObject& prize) {
    GameManager* gm = GameManager::Instance();
    ClawMachine* m = gm ? gm->currentMachine.get() : nullptr;
    // Only a live prize of the machine being played counts; anything else (a stray
    // part, a prize while entering or leaving) has no effect at all.
    if (!m || gm->gameScreen != 2 || gm->machineRoutine.IsRunning()) return;
    // Matched by transform against the live list. The entry is erased below, so a second contact
    // of the same prize finds nothing and cannot count twice.
    auto it = std::find_if(m->livePrizes.begin(), m->livePrizes.end(),
                           [&](const CurrPrizeInfo& info) { return info.prizeT.get() == &prize.transform(); });
    if (it == m->livePrizes.end()) return;

    if (SubPopupMaker* popup = SubPopupMaker::Instance(); popup && popup->IsOpen() && popup->kind != 33) {
        if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = true;
        popup->Close();
    }
    processing = true;
    // During a grab the machine is only told that a prize counted; outside one, the controls are
    // hidden here and return when the prize's processing ends.
    if (m->IsGrabbing()) m->prizeCounted = true;
    else if (UiManager* ui = UiManager::Instance()) ui->SetControllerVisible(0);

    const CurrPrizeInfo info = *it;
    const int slot = std::clamp(info.missionIndex, 0, 2);
    // Read before the prize is moved back to its local origin, since both the landing effect and
    // the flying icon start from this point.
    const Vector3 p = info.prizeT->position();
    PlaySfx(35);
    if (FxManager* fx = FxManager::Instance()) fx->SpawnGameFx(p, 0);
    prize.SetActive(false);
    info.prizeT->SetLocalPosition(Vector3::Zero());
    info.prizeT->SetLocalEulerAngles(Vector3::Zero());
    // Kinematic, so physics no longer moves the body once it has been put away.
    if (info.prizeR) info.prizeR->isKinematic = true;
    // Added before the play state is tested: the points of a prize that counts for no mission also
    // wait in rankPoints for the next ResultRoutine.
    if (const Prize* kind = PrizeOf(m, info.index)) rankPoints += kind->rank;
    m->livePrizes.erase(it);
    ++prizesReceived;

    // In other play states the missions, collection and combo stay untouched, and only the
    // processing is ended after a short delay.
    if (gm->playState != 1) {
        Invoke("FinishUncounted", 0.8f);
        return;
    }
    FxManager* fx = FxManager::Instance();
    RectTransform* target = slots[static_cast<size_t>(slot)].RootRectT.get();
    if (fx && target) {
        // The icon's arrival runs even when its flyer is dropped, so the prize counts.
        Ref<MissionHud> self(this);
        // The HUD can be destroyed while the icon is in flight; the reference then tests false and
        // the callback does nothing.
        fx->SpawnUiFx(p, target, slot, [self](int s) {
            if (self) self->AddMissionCount(s);
        });
    } else {
        AddMissionCount(slot);
    }
}

// Runs when the icon arrives. Counts, flags and the slot's look change right away, while banners,
// the prize viewer and the score are left to ResultRoutine.
void MissionHud::AddMissionCount(int slot) {
    SaveMachineData* d = CurrentData();
    GameManager* gm = GameManager::Instance();
    if (!d || slot < 0 || slot > 2) {
        // Nothing to count into: the prize still ends its processing.
        if (!resultRoutine.IsRunning()) FinishUncounted();
        return;
    }
    MissionInfo& m = d->currentMission[static_cast<size_t>(slot)];
    const int i = m.prizeIndex;
    Hud& h = slots[static_cast<size_t>(slot)];
    UiManager* ui = UiManager::Instance();

    if (i >= 0) {
        // The prize index is also the position in collectionCount, so the vector grows to fit:
        // index 7 needs a size of 8, with the new entries at zero.
        if (d->collectionCount.size() <= static_cast<size_t>(i)) d->collectionCount.resize(static_cast<size_t>(i) + 1);
        int32_t& count = d->collectionCount[static_cast<size_t>(i)];
        count = std::clamp(count + 1, 0, kMaxCollectionCount);
    }
    gm->user.totalGetPrize += 1;

    if (h.RootRectT) {
        if (FxManager* fx = FxManager::Instance()) fx->SpawnGameFx(h.RootRectT->position(), 1);
        // Back to normal size first, so a punch that starts during an earlier one does not build
        // on an enlarged slot.
        h.RootRectT->SetLocalScale({1, 1, 1});
        Tweens::Scale(*h.RootRectT, {1.1f, 1.1f, 1}, 0.5f).SetEase(Ease::Punch);
    }
    PlaySfx(14);

    // A prize for a finished mission still raises the total, the combo and the collection, but not
    // the mission's count.
    if (!m.complete) {
        // Pushed once per prize, so two prizes for slot 0 give 0, 0. ResultRoutine uses celebrated
        // to play the completion only once.
        progressedSlots.push_back(slot);
        m.count += 1;
        if (m.count < m.countMax) {
            if (h.CountText) UiManager::SetFractionText(*h.CountText, m.count, m.countMax);
            if (h.CountBar)
                h.CountBar->SetFillAmount(static_cast<float>(m.count) / static_cast<float>(std::max(1, m.countMax)));
        } else {
            // With a maximum of 5, the prize that takes the count from 4 to 5 arrives here.
            // celebrated stays false, and that difference is what makes ResultRoutine play the
            // banner.
            m.complete = true;
            SetCompleteText(h, gm->user.language, ui ? ui->FontFor(gm->user.language) : nullptr);
            if (h.CountBar) {
                if (ui) h.CountBar->SetColor(ui->PaletteColor(kBarCompleteColour));
                h.CountBar->SetFillAmount(1);
            }
        }
    }

    gm->combo += 1;
    // The first prize of a combo shows nothing, the second opens the display and later ones update
    // it.
    if (gm->combo == 2) {
        comboPending = true;
        Invoke("ShowComboStart", 0.1f);
    } else if (gm->combo >= 3) {
        comboPending = true;
        Invoke("ShowComboCount", 0.1f);
    }

    if (i >= 0) {
        const size_t n = static_cast<size_t>(i) + 1;
        if (d->collection.size() < n) d->collection.resize(n);
        if (d->newCollection.size() < n) d->newCollection.resize(n);
        // Only the first prize of a kind sets the flags and is queued for the viewer; a repeat
        // just reports that its count changed.
        if (!d->collection[static_cast<size_t>(i)]) {
            d->collection[static_cast<size_t>(i)] = true;
            d->newCollection[static_cast<size_t>(i)] = true;
            newPrizes.push_back(i);
            if (ui) ui->RefreshNewBadges(1);
            gm->collectionGrew = true;
        } else {
            gm->collectionCountChanged = true;
        }
    }

    // A result that is already running takes the new entries up in its loops, or runs again for
    // them at its end while the set is still open. A second one beside it would work on the same
    // queues.
    if (!resultRoutine.IsRunning()) resultRoutine = Routines::Start(ResultRoutine(), Phase::Fixed, *this, "result");
}

// Combos of 2 to 5 give tier 1, 6 to 10 tier 2, 11 to 15 tier 3, and 16 or more tier 4; below 2
// there is no tier.
int MissionHud::ComboTierOf(int combo) {
    if (combo < 2) return 0;
    if (combo <= 5) return 1;
    if (combo <= 10) return 2;
    if (combo <= 15) return 3;
    return 4;
}

// Each call also plays a sound, so call it once per banner and keep the result.
int MissionHud::ComboRank() {
    PlaySfx(16);
    GameManager* gm = GameManager::Instance();
    return ComboTierOf(gm ? gm->combo : 0);
}

// Ends the processing of a prize that gets no result sequence. The controls return only while
// controlResumeCount is above zero; processing is cleared in either case.
void MissionHud::FinishUncounted() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    if (gm && ui && gm->controlResumeCount > 0) ui->SetControllerVisible(1);
    processing = false;
}

void MissionHud::ShowComboStart() {
    if (UiManager* ui = UiManager::Instance()) ui->StartComboDisplay();
}

void MissionHud::ShowComboCount() {
    if (UiManager* ui = UiManager::Instance()) ui->UpdateComboDisplay();
}

Routine MissionHud::WaitForPopup() {
    while (PopupOpen()) co_await WaitForSeconds(0.02f);
}

// Announces the interstitial with a popup and closes it before the ad is requested. Cabinet
// rotation is locked for the 0.7 seconds of the two waits and released before the ad.
Routine MissionHud::AdBreak() {
    ControlManager* controls = ControlManager::Instance();
    SubPopupMaker* popup = SubPopupMaker::Instance();
    if (controls) controls->rotationLocked = true;
    PlaySfx(23);
    if (popup) popup->Show(17);
    co_await WaitForSeconds(0.5f);
    PlaySfx(23);
    if (popup) popup->Close();
    co_await WaitForSeconds(0.2f);
    if (controls) controls->rotationLocked = false;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->adManager) gm->adManager->ShowInterstitial();
}

// The gift box taken during the grab: its popup if open, else its routine.
Routine MissionHud::GiftBoxWait(bool twice) {
    // The flag only sets the length of the last pause, 1 second or 0.5; nothing runs twice.
    // Without a busy gift box the wait is 0.5 seconds whatever the flag says.
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->giftBoxBusy) {
        co_await WaitForSeconds(0.5f);
        co_return;
    }
    if (PopupOpen()) co_await WaitUntilDone(Sub(WaitForPopup(), *this));
    else co_await WaitUntilDone(Sub(gm->GiftBoxRoutine(), *gm));
    co_await WaitForSeconds(twice ? 1.0f : 0.5f);
}

// Shows the queued results in a fixed order: score, combo coins, new prizes, mission banners, then
// either the end of the set or a refill of the cabinet. The user's data and the controls follow
// only after that.
Routine MissionHud::ResultRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    SaveMachineData* d = CurrentData();
    Ref<ClawMachine> m = gm ? gm->currentMachine : Ref<ClawMachine>();
    if (!gm || !d || !m) {
        processing = false;
        co_return;
    }
    const int c = gm->user.currMachineId;
    co_await WaitForSeconds(0.5f);

    // Points that arrive during the count-up stay for the next result.
    const int points = rankPoints;
    if (ui) co_await WaitUntilDone(Sub(ui->CountUpScoreRoutine(points), *ui));
    else gm->user.score += points;
    // Subtracted rather than zeroed: if 30 points were counted up and 10 more arrived meanwhile,
    // 40 - 30 leaves those 10.
    rankPoints -= points;

    if (comboPending) {
        comboPending = false;
        co_await WaitForSeconds(0.1f);
        if (ui) ui->CollectComboCoins();
        co_await WaitForSeconds(0.4f);
    }
    gm->ReportScore(0, gm->user.score);

    if (gm->giftBoxBusy) {
        co_await WaitUntilDone(Sub(WaitForPopup(), *this));
        co_await WaitForSeconds(0.25f);
    }

    if (!newPrizes.empty()) {
        co_await WaitForSeconds(0.25f);
        // Goes by index and reads the size again on each pass, because AddMissionCount can append
        // during the waits. That would invalidate an iterator, while this loop simply shows the
        // late prize too.
        for (size_t k = 0; k < newPrizes.size(); ++k) {
            const int i = newPrizes[k];
            PlaySfx(21);
            ShowPrize* viewer = ui ? ui->showPrize.get() : nullptr;
            if (viewer) viewer->Show(i, true, 0);
            gm->UnlockAchievement(c, i, 100);
            // The back key works only while the viewer is open, so that it can close the viewer
            // but not disturb the rest of the sequence.
            if (ui) ui->backKeyBlocked = false;
            while (viewer && viewer->IsOpen()) co_await WaitForSeconds(0.02f);
            if (ui) ui->backKeyBlocked = true;
            if (newPrizes.size() >= 2) co_await WaitForSeconds(0.5f);
        }
        newPrizes.clear();
    }

    for (size_t k = 0; k < progressedSlots.size(); ++k) {
        const size_t s = static_cast<size_t>(progressedSlots[k]);
        // A copy, so the prize index used after the waits below is the one this banner was shown
        // for.
        const MissionInfo mission = d->currentMission[s];
        ResultFx* banner = ui ? ui->resultFx.get() : nullptr;
        // An unfinished mission gets just the combo banner, without a wait. A finished one that
        // was already celebrated is a repeated entry of the same slot and is passed over.
        if (!mission.complete || celebrated[s]) {
            if (!mission.complete && banner) banner->ShowCombo(ComboRank());
            continue;
        }
        celebrated[s] = true;
        // Recounted from the mission flags, so it includes missions completed while an earlier
        // banner was up. The banner takes it from zero: one completed mission passes 0.
        completedInSet = static_cast<int>(std::count_if(d->currentMission.begin(), d->currentMission.end(),
                                                        [](const MissionInfo& x) { return x.complete; }));
        const int tier = ComboRank();
        if (banner) banner->ShowMissionComplete(completedInSet - 1, tier);
        co_await WaitForSeconds(2.0f);
        // Prizes of the finished mission's kind may still lie in the cabinet; they are cleared out
        // before the sequence goes on.
        const bool leftovers = std::any_of(m->livePrizes.begin(), m->livePrizes.end(),
                                           [&](const CurrPrizeInfo& p) { return p.index == mission.prizeIndex; });
        if (leftovers) {
            m->SuspendCloseView(0);
            co_await WaitUntilDone(Sub(m->ClearMissionPrizesRoutine(mission), *m));
        }
        if (completedInSet == 1 && !gm->user.noAds) co_await WaitUntilDone(Sub(AdBreak(), *this));
        if (completedInSet == 2 && !gm->user.rating) {
            if (SubPopupMaker* popup = SubPopupMaker::Instance(); popup && !popup->IsOpen()) {
                popup->ratingPending = true;
                popup->Show(4);
            }
            co_await WaitUntilDone(Sub(WaitForPopup(), *this));
            if (ui) ui->backKeyBlocked = true;
        }
        if (progressedSlots.size() >= 2) co_await WaitForSeconds(0.5f);
    }
    progressedSlots.clear();

    if (completedInSet >= 3) {
        // Set before the waits of this branch. It also turns off the rerun, the save and the
        // return of the controls at the end of the routine.
        gm->missionsCompleted = true;
        // Only the flags are cleared; the entries stay, so CurrentData still finds its three
        // missions.
        for (MissionInfo& x : d->currentMission) x.complete = false;
        d->initMission = false;
        d->currentPrize.clear();
        completedInSet = 0;
        celebrated = {};
        m->SuspendCloseView(0);
        co_await WaitForSeconds(0.25f);
        Hide();
        if (gm->comboBonusPending && ui) ui->SlideCombo(false);
        co_await WaitForSeconds(0.2f);
        if (!gm->user.noAds) co_await WaitUntilDone(Sub(AdBreak(), *this));
        if (m->giftBox) {
            m->HideGiftBox(true);
            co_await WaitForSeconds(0.2f);
        }
        co_await WaitUntilDone(Sub(GiftBoxWait(true), *this));
        if (ui && ui->completeMission) ui->completeMission->gameObject().SetActive(true);
    } else {
        // An empty cabinet is refilled, but only after a busy gift box has finished.
        if (m->livePrizes.empty()) {
            if (gm->giftBoxBusy) co_await WaitUntilDone(Sub(GiftBoxWait(false), *this));
            co_await WaitUntilDone(Sub(m->SpawnPrizesRoutine(), *m));
        } else {
            co_await WaitUntilDone(Sub(GiftBoxWait(true), *this));
        }
        m->SuspendCloseView(1);
    }

    // A prize that arrived after the banners above (while the cabinet settled or filled)
    // has a result of its own: the sequence runs again for it, or the mission it ends
    // would never be celebrated, and a set it ends never closed.
    if (!gm->missionsCompleted && (!progressedSlots.empty() || !newPrizes.empty())) {
        // The handle now stands for the new run, so AddMissionCount still sees a result in
        // progress. Returning here skips the save and leaves processing true; the last run does
        // both.
        resultRoutine = Routines::Start(ResultRoutine(), Phase::Fixed, *this, "result");
        co_return;
    }

    // Each result is saved with the cabinet, so a closed window loses at most the grab
    // in flight. The ended set is saved by the completion screen with its bonus.
    if (!gm->missionsCompleted) gm->SaveUser(true);
    if (!gm->missionsCompleted && ui) ui->SetControllerVisible(1);
    processing = false;
}

}  // namespace Nabtopia::Game
