/*
 * Plays the reward sequence after a mission set and pays its bonus. Init finds the widgets once
 * and leaves the screen hidden; each later activation starts BonusRoutine, which fills the screen
 * through SetupResult, reveals the groups in order and fades the buttons in last. From there a
 * finished video leads from OnTriplePressed through OnVideoResult to TripleBonusRoutine, which
 * raises bonus, while CollectRoutine pays bonus, clears it and opens the mission maker. The flags
 * tripled, videoShowing and collecting keep these two paths from overlapping.
 */
#include "missions/CompleteMission.h"

#include <algorithm>
#include <string>

#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionMaker.h"
#include "missions/PrizeIcon.h"
#include "platform/anim/Tween.h"
#include "platform/services/Ads.h"
#include "platform/services/Services.h"
#include "platform/ui/Sprite.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr Rect kBackgroundRect{0, 0, 6.02f, 10.44f};
constexpr const char* kVideoPlacement = "triple_bonus";
// These values index groups, so their order must match kGroups in Init.
enum Group { kTop, kSlot, kBonusCoin, kButton };

void PlaySfx(int n) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(n);
}

template <class T>
Ref<T> Get(GameObject& root, std::string_view path) {
    // A path that is not found gives an empty Ref, which is why the users of these widgets test
    // them first.
    GameObject* g = root.Find(path);
    return g ? Ref<T>(g->GetComponent<T>()) : Ref<T>();
}
}  // namespace

void CompleteMission::Describe(Fields<CompleteMission>& f) { f.Field("revealObjects", &CompleteMission::revealObjects); }

int CompleteMission::BonusOf(const std::vector<Prize>& prizes, const std::vector<MissionInfo>& missions) {
    int total = 0;
    // Two missions with ranks 2 and 3 and targets 5 and 4 give 2 * 5 + 3 * 4 = 22.
    for (const MissionInfo& m : missions)
        if (m.prizeIndex >= 0 && m.prizeIndex < static_cast<int>(prizes.size()))
            total += prizes[static_cast<size_t>(m.prizeIndex)].rank * m.countMax;
    return total;
}

void CompleteMission::Init() {
    GameObject& root = gameObject();
    background = root.GetComponent<RawImage>();
    root.SetActive(true);
    totalText = Get<Text>(root, "BonusCoin/Text_TotalCoin");
    // The pictures are stored in reverse child order: child 2 becomes icons[0], child 0 becomes
    // icons[2].
    if (GameObject* icon = root.Find("Icon"))
        for (int i = 0; i < 3; ++i)
            if (GameObject* c = icon->GetChild(2 - i)) icons[static_cast<size_t>(i)] = c->GetComponent<Image>();
    slots.clear();
    if (GameObject* slotRoot = root.Find("Slot"))
        for (int i = 0; i < slotRoot->childCount(); ++i) {
            GameObject* s = slotRoot->GetChild(i);
            CompleteMissionSlot c;
            // Face 0 is the front with the prize, its rank and the count; face 1 is the back with
            // the bonus. Both stay active, and their x scale decides which one is seen.
            for (int face = 0; face < 2; ++face)
                if (GameObject* g = s->GetChild(face)) {
                    g->SetActive(true);
                    c.slotRectT[static_cast<size_t>(face)] = g->rectTransform();
                }
            if (GameObject* front = s->GetChild(0)) {
                c.iconPrize = Get<Image>(*front, "Image_Icon_Prize");
                c.iconRank = Get<Image>(*front, "Image_Icon_Rank");
                c.count = Get<Text>(*front, "Image_Bar/Text_Count_Prize");
            }
            if (GameObject* back = s->GetChild(1)) c.resultBonus = Get<Text>(*back, "Text_ResultBonus");
            slots.push_back(c);
        }
    static constexpr const char* kGroups[4] = {"Top", "Slot", "BonusCoin", "Button"};
    for (size_t i = 0; i < 4; ++i) groups[i] = Get<CanvasGroup>(root, kGroups[i]);
    if (GameObject* g = root.Find("Button/Button_Coin")) buttons[0] = g->rectTransform();
    if (GameObject* g = root.Find("Button/Button_Next")) buttons[1] = g->rectTransform();
    static constexpr const char* kLabels[5] = {"Top/Text_Label", "BonusCoin/Text_CompleteBonus", "BonusCoin/Text_Coin",
                                               "Button/Button_Coin/Text_Label", "Button/Button_Next/Text_Label"};
    for (size_t i = 0; i < 5; ++i) labels[i] = Get<Text>(root, kLabels[i]);
    if (GameObject* g = root.Find("BonusCoin/Image_Icon_2X")) {
        tripleBadge = g->rectTransform();
        tripleBadge->SetLocalScale(Vector3::Zero());
        g->SetActive(false);
    }
    ResetFaces();
    for (int i = 0; i < 4; ++i) SetGroupAlpha(i, 0);
    root.SetActive(false);
    // Set after the hide above; set earlier, that hide would run all of OnDisable's clean-up.
    initialized = true;
}

void CompleteMission::ApplyLanguage(int shownLanguage, const FontPtr& font) {
    language = shownLanguage;
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    // The clamp serves the table lookup alone; language keeps the value as it was passed in.
    const int L = std::clamp(shownLanguage, 0, kLanguageCount - 1);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]) continue;
        // The label's position in kLabels is also its text number, so the two orders must stay in
        // step.
        if (words) labels[i]->SetText(words->missionTexts(static_cast<int>(i), L));
        if (font) labels[i]->font = font;
    }
}

// Puts the slots back before their flip: front at full width, back squeezed to zero width.
void CompleteMission::ResetFaces() {
    for (CompleteMissionSlot& s : slots) {
        if (s.slotRectT[0]) s.slotRectT[0]->SetLocalScale({1, 1, 1});
        if (s.slotRectT[1]) s.slotRectT[1]->SetLocalScale({0, 1, 1});
    }
}

void CompleteMission::SetGroupAlpha(int group, float alpha) {
    CanvasGroup* g = groups[static_cast<size_t>(group)].get();
    if (!g) return;
    g->SetAlpha(alpha);
    // Buttons take clicks only when fully faded in and with no video up, so a press during the
    // fade does nothing.
    if (group == kButton) g->blocksRaycasts = alpha >= 1.0f && !videoShowing;
}

void CompleteMission::FadeGroup(int group, float duration, bool inputAfter) {
    // The tween may outlive this component, so the callback holds a Ref and tests it on each
    // update.
    Ref<CompleteMission> self(this);
    Tweens::Value(gameObject(), 0.0f, 1.0f, duration).SetEase(Ease::InOutSine).OnUpdate([self, group, inputAfter](float a) {
        if (!self) return;
        self->SetGroupAlpha(group, a);
        if (a >= 1.0f && inputAfter)
            if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
    });
}

void CompleteMission::OnEnable() {
    if (!initialized) return;
    tripled = false;
    collecting = false;
    Ref<CompleteMission> self(this);
    // This loop has no end of its own; the id is kept so that OnDisable can cancel it.
    scrollTweenId = Tweens::Value(gameObject(), 0.0f, 1.0f, 0.8f).SetLoopRestart(-1).OnUpdate([self](float t) {
        if (self) self->ScrollBackground(t);
    });
    if (UiManager* ui = UiManager::Instance()) ui->SetCoinHighlight(2);
    for (CompleteMissionSlot& s : slots)
        if (s.slotRectT[0]) s.slotRectT[0]->gameObject().SetActive(true);
    Routines::Start(BonusRoutine(), Phase::Fixed, *this, "bonus");
}

// Restores what the next opening starts from: invisible groups, front faces, and both buttons in
// place after TripleBonusRoutine hid one and centred the other.
void CompleteMission::OnDisable() {
    if (!initialized) return;
    Tweens::Current().Cancel(scrollTweenId);
    if (background) background->uvRect = kBackgroundRect;
    for (int i = 0; i < 4; ++i) SetGroupAlpha(i, 0);
    ResetFaces();
    if (buttons[0]) buttons[0]->gameObject().SetActive(true);
    if (buttons[1]) buttons[1]->SetAnchoredPosition({155, 0});
    if (tripleBadge) tripleBadge->gameObject().SetActive(false);
    if (UiManager* ui = UiManager::Instance()) ui->backKeyBlocked = false;
}

void CompleteMission::ScrollBackground(float t) {
    // One pass shifts the picture by a whole texture width, so with a repeating texture the
    // restart at 0 shows no jump.
    if (background) background->uvRect = Rect{-t, 0, kBackgroundRect.width, kBackgroundRect.height};
}

void CompleteMission::SetupResult() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    if (totalText) totalText->SetText("0");
    // Cleared before the early returns, so a missing manager or machine leaves a bonus of 0 and
    // not the last set's.
    bonus = 0;
    if (!gm) return;
    const int c = gm->user.currMachineId;
    if (c < 0 || c >= static_cast<int>(gm->machines.size()) || c >= static_cast<int>(gm->user.myMachineData.size())) return;
    const ClawMachineInfo& info = gm->machines[static_cast<size_t>(c)];
    ClawMachine* m = info.clawMachine.get();
    const auto& missions = gm->user.myMachineData[static_cast<size_t>(c)].currentMission;
    static constexpr float kIconY[3] = {-2.7f, 0, 0};
    for (size_t e = 0; e < 3; ++e) {
        Image* icon = icons[e].get();
        if (icon) {
            const float x = e < info.completePosX.size() ? info.completePosX[e] : 0.0f;
            icon->rectTransform().SetAnchoredPosition({x, kIconY[e]});
            // Entry 0 of Icon is passed over: picture 0 takes Icon[1] and picture 2 takes Icon[3].
            // A missing entry keeps the sprite already there.
            if (e + 1 < info.Icon.size() && info.Icon[e + 1]) {
                icon->sprite = info.Icon[e + 1];
                icon->SetNativeSize();
            }
            icon->rectTransform().SetLocalScale(Vector3::Zero());
        }
        // The picture is set up before this test, so it still appears when its slot has no
        // mission.
        if (!m || e >= missions.size() || e >= slots.size()) continue;
        const MissionInfo& mission = missions[e];
        if (mission.prizeIndex < 0 || mission.prizeIndex >= static_cast<int>(m->prizes.size())) continue;
        const Prize& p = m->prizes[static_cast<size_t>(mission.prizeIndex)];
        CompleteMissionSlot& s = slots[e];
        if (s.iconPrize) s.iconPrize->sprite = PrizeIconSprite(*m, mission.prizeIndex, 0);
        // Ranks count from 1 and rankIcons from 0: rank 3 takes entry 2, and a rank outside the
        // list keeps the old sprite.
        if (s.iconRank && ui && p.rank >= 1 && p.rank <= static_cast<int>(ui->rankIcons.size())) {
            s.iconRank->sprite = ui->rankIcons[static_cast<size_t>(p.rank - 1)];
            s.iconRank->SetNativeSize();
        }
        // This is BonusOf's product for a single mission: rank 3 with target 4 shows 12.
        if (s.resultBonus) s.resultBonus->SetText(std::to_string(p.rank * mission.countMax));
        if (s.count) UiManager::SetFractionText(*s.count, mission.count, mission.countMax);
    }
    if (m) bonus = BonusOf(m->prizes, std::vector<MissionInfo>(missions.begin(), missions.end()));
}

Routine CompleteMission::BonusRoutine() {
    SetupResult();
    co_await WaitForSeconds(0.1f);
    PlaySfx(22);
    FadeGroup(kTop, 0.2f, false);
    co_await WaitForSeconds(0.3f);
    FadeGroup(kSlot, 0.2f, false);
    co_await WaitForSeconds(0.2f);
    PlaySfx(6);
    co_await WaitForSeconds(0.2f);
    UiManager* ui = UiManager::Instance();
    // The longer last wait sets the three pictures apart from the slot flips that follow.
    static constexpr float kPopWaits[3] = {0.08f, 0.11f, 0.4f};
    for (size_t i = 0; i < 3; ++i) {
        PlaySfx(7);
        // Entries 0 to 2 go with the pictures; the slots use those from 3 on, so slot 1 shows
        // entry 4.
        if (i < revealObjects.size() && revealObjects[i]) revealObjects[i]->SetActive(true);
        if (Image* icon = icons[i].get()) {
            auto t = Tweens::Scale(icon->rectTransform(), {1, 1, 1}, 0.25f);
            if (ui && ui->easeCurves.size() > 6) t.SetEase(ui->easeCurves[6]);
        }
        co_await WaitForSeconds(kPopWaits[i]);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        PlaySfx(34);
        // The flip is two scalings in turn: the front narrows to nothing, the wait lasts just as
        // long, and then the back widens from zero.
        if (slots[i].slotRectT[0]) Tweens::Scale(*slots[i].slotRectT[0], {0, 1, 1}, 0.07f).SetEase(Ease::InOutSine);
        co_await WaitForSeconds(0.07f);
        if (3 + i < revealObjects.size() && revealObjects[3 + i]) revealObjects[3 + i]->SetActive(true);
        if (slots[i].slotRectT[1])
            Tweens::Scale(*slots[i].slotRectT[1], {1, 1, 1}, 0.07f).From({0, 1, 1}).SetEase(Ease::InOutSine);
        co_await WaitForSeconds(0.15f);
    }
    co_await WaitForSeconds(0.3f);
    FadeGroup(kBonusCoin, 0.2f, false);
    co_await WaitForSeconds(0.4f);
    // Both ends are shown, so a bonus of 20 takes 21 steps of 0.03 s, about 0.63 s, and a bonus of
    // 0 still shows once.
    for (int k = 0; k <= bonus; ++k) {
        PlaySfx(15);
        if (totalText) totalText->SetText(std::to_string(k));
        co_await WaitForSeconds(0.03f);
    }
    co_await WaitForSeconds(0.4f);
    // Input comes back on the fade's last update, when the buttons start to take clicks.
    FadeGroup(kButton, 0.2f, true);
    if (GameManager* gm = GameManager::Instance()) gm->missionsCompleted = false;
}

void CompleteMission::LockButtons(bool locked) {
    // Unlocking does not open the group early: it must also have finished its fade.
    if (CanvasGroup* g = groups[kButton].get()) g->blocksRaycasts = !locked && g->alpha() >= 1.0f;
}

void CompleteMission::OnTriplePressed() {
    UiManager* ui = UiManager::Instance();
    // Input is restored before the checks, so a refused press does not leave the interface dead.
    if (ui) ui->inputEnabled = true;
    if (tripled || videoShowing || collecting) return;
    RewardedVideo& video = Services::Current().rewardedVideo();
    // Tested before videoShowing is set, so a video that is not ready leaves both buttons usable.
    if (!video.IsReady(kVideoPlacement)) return;
    // Both buttons stay locked while the card is up; only its first result counts.
    videoShowing = true;
    LockButtons(true);
    Ref<CompleteMission> self(this);
    video.Show(kVideoPlacement, [self](VideoResult r) {
        if (self) self->OnVideoResult(r == VideoResult::Finished);
    });
}

void CompleteMission::OnVideoResult(bool finished) {
    if (!videoShowing) return;
    videoShowing = false;
    // After an unfinished video tripled is still false, so the offer can be taken again.
    if (!finished || tripled) {
        LockButtons(false);
        return;
    }
    tripled = true;
    Routines::Start(TripleBonusRoutine(), Phase::Frame, *this, "triple bonus");
}

Routine CompleteMission::TripleBonusRoutine() {
    // A bonus of 20 counts on from 20 to 60; bonus itself changes after the count has ended.
    const int target = bonus * 3;
    if (buttons[0]) buttons[0]->gameObject().SetActive(false);
    if (buttons[1]) buttons[1]->SetAnchoredPosition({0, 0});
    // Zero alpha also stops clicks, so the remaining button cannot be pressed during the count.
    SetGroupAlpha(kButton, 0);
    co_await WaitForSeconds(0.35f);
    UiManager* ui = UiManager::Instance();
    if (tripleBadge) {
        tripleBadge->gameObject().SetActive(true);
        PlaySfx(21);
        auto t = Tweens::Scale(*tripleBadge, {1, 1, 1}, 0.2f).From(Vector3::Zero());
        if (ui && ui->easeCurves.size() > 7) t.SetEase(ui->easeCurves[7]);
    }
    co_await WaitForSeconds(0.4f);
    for (int k = bonus; k <= target; ++k) {
        PlaySfx(15);
        if (totalText) totalText->SetText(std::to_string(k));
        co_await WaitForSeconds(0.03f);
    }
    bonus = target;
    co_await WaitForSeconds(0.4f);
    // Input is turned on directly below rather than by the fade, yet the button still waits for
    // full alpha.
    FadeGroup(kButton, 0.2f, false);
    if (GameManager* gm = GameManager::Instance()) gm->SaveUser(false);
    if (ui) ui->inputEnabled = true;
}

Routine CompleteMission::CollectRoutine() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    if (collecting || videoShowing || !gm) {
        if (ui) ui->inputEnabled = true;
        co_return;
    }
    // Set before the first wait, so a second press during the save is turned away above.
    collecting = true;
    LockButtons(true);
    // The bonus and the ended set are saved together, with the coins it paid.
    gm->AddCoin(bonus);
    // Cleared as soon as it is paid, so the same bonus cannot be added again.
    bonus = 0;
    gm->SaveUser(false);
    co_await WaitForSeconds(1.0f);
    co_await WaitForSeconds(0.25f);
    GameCondition* banner = ui ? ui->gameCondition.get() : nullptr;
    if (banner) banner->Show(1);
    // The banner stays up until the save routine has ended, however long that takes; the routine
    // runs on the game manager, not on this screen.
    co_await WaitUntilDone(Routines::Start(gm->SaveUserRoutine(gm->gameScreen == 2, 0.5f), Phase::Slow, *gm));
    if (banner) banner->Hide();
    co_await WaitForSeconds(0.25f);
    gameObject().SetActive(false);
    OpenMissionMaker();
}

void CompleteMission::OpenMissionMaker() {
    UiManager* ui = UiManager::Instance();
    // The mission maker owns its opening routine, as this screen has just been deactivated.
    if (ui && ui->missionMaker) Routines::Start(ui->missionMaker->OpenRoutine(), Phase::Frame, *ui->missionMaker);
}

}  // namespace Nabtopia::Game
