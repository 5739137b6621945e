/*
 * Builds three wrapping reels of prize rows, spins them and draws three different rows by weight.
 * Init fills the reels from the unlocked prizes and has to run before a spin; later unlocks wait
 * in newRows until AddNewRows appends them. SpinRoutine sets the start flags and the speed, Update
 * moves the panels while those hold, and the routine then stores the draws and snaps each reel to
 * its chosen row. Rows are added in the same order to each reel, so a row number drawn from reel 0
 * fits the others too.
 */
#include "missions/PrizeMissionSlot.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionMaker.h"
#include "missions/PrizeIcon.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
constexpr float kRowScale = 1.2f;
// Negative moves the panels down: 35 units per 1/60 s is 2100 units a second, or 10.5 rows of 200.
constexpr float kTopSpeed = -35.0f;

void PlaySfx(int n) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(n);
}

// Null for an index without a save entry. The pointer leads into the user's own list, so it must
// not outlive a change to that list.
SaveMachineData* DataOf(int machine) {
    GameManager* gm = GameManager::Instance();
    if (!gm || machine < 0 || machine >= static_cast<int>(gm->user.myMachineData.size())) return nullptr;
    return &gm->user.myMachineData[static_cast<size_t>(machine)];
}
}  // namespace

void PrizeMissionSlot::Describe(Fields<PrizeMissionSlot>& f) {
    f.Field("machineIndex", &PrizeMissionSlot::machineIndex).Field("rowTemplate", &PrizeMissionSlot::rowTemplate);
}

// An index out of range, or an entry whose machine is not there, falls back to the current
// machine.
ClawMachine* PrizeMissionSlot::Machine() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    if (machineIndex >= 0 && machineIndex < static_cast<int>(gm->machines.size()))
        if (ClawMachine* m = gm->machines[static_cast<size_t>(machineIndex)].clawMachine.get()) return m;
    return gm->currentMachine.get();
}

// Returned by reference, so SpinRoutine writes and Update and PickWeightedRow read the same three
// entries.
SpinResults& PrizeMissionSlot::Results() {
    UiManager* ui = UiManager::Instance();
    if (ui && ui->missionMaker) return ui->missionMaker->spinResults;
    return ownResults_;
}

// An unknown prize weighs 0 and a negative weight counts as 0, so neither can be drawn or lower a
// sum.
float PrizeMissionSlot::WeightOf(int prize) const {
    ClawMachine* m = Machine();
    if (!m || prize < 0 || prize >= static_cast<int>(m->prizes.size())) return 0;
    return std::max(0.0f, m->prizes[static_cast<size_t>(prize)].weight);
}

// Appends one row to the reel, whose slotPanel must be set. rowNumber has to equal the row's index
// in reel.slot, because the home position is derived from it.
std::shared_ptr<PrizeMissionSlot::SlotValues> PrizeMissionSlot::MakeRow(MissionSlot& reel, int prize, int rowNumber) {
    GameObject* copy = rowTemplate ? Instantiate(*rowTemplate, &reel.slotPanel->gameObject())
                                   : GameObject::Create("Row", &reel.slotPanel->gameObject(), true);
    // The icon assignment below uses the Image unchecked, so a template without one gets it here.
    if (!copy->GetComponent<Image>()) copy->AddComponent<Image>();
    copy->SetActive(true);
    copy->transform().SetLocalScale({kRowScale, kRowScale, kRowScale});
    copy->transform().SetLocalPosition(Vector3::Zero());
    auto row = std::make_shared<SlotValues>();
    row->prizeIndex = prize;
    ClawMachine* m = Machine();
    if (m && prize >= 0 && prize < static_cast<int>(m->prizes.size())) {
        // The row template's size, not the icon's: the rendered icons are larger than
        // the 200-unit row pitch.
        if (SpritePtr icon = PrizeIconSprite(*m, prize, 0)) copy->GetComponent<Image>()->sprite = icon;
    }
    row->slotRectT = copy->rectTransform();
    // The home place, kept unchanged while WrapRows moves the row about, so that a stopping reel
    // can be put in order again. Row 3 lives at -600.
    row->repositionY = -kRowSpacing * static_cast<float>(rowNumber);
    if (row->slotRectT) row->slotRectT->SetAnchoredPosition({0, row->repositionY});
    reel.slot.push_back(row);
    return row;
}

// The reel shows the row of its current mission's prize (or the last one aligned).
void PrizeMissionSlot::AlignReel(int k, size_t& aligned) {
    MissionSlot& reel = reels[static_cast<size_t>(k)];
    SaveMachineData* d = DataOf(machineIndex);
    if (d && static_cast<size_t>(k) < d->currentMission.size()) {
        const int prize = d->currentMission[static_cast<size_t>(k)].prizeIndex;
        for (size_t r = 0; r < reel.slot.size(); ++r)
            if (reel.slot[r]->prizeIndex == prize) {
                aligned = r;
                break;
            }
    }
    // Raising the panel by the row's own depth brings that row to 0: row 2 sits at -400, so the
    // panel goes to 400.
    if (reel.slotPanel) reel.slotPanel->SetAnchoredPosition({0, kRowSpacing * static_cast<float>(aligned)});
    WrapRows(k, kRowSpacing);
}

// Unlocks locked prizes of positive weight, in table order, until three can be drawn, and returns
// how many it unlocked. With one drawable prize it opens the next two; a table with too few
// weighted prizes still ends below three, and CanSpin then refuses.
int PrizeMissionSlot::EnsureDrawablePrizes(ClawMachine& machine, SaveMachineData* data) {
    auto drawable = [](const Prize& p) { return p.unlock && p.weight > 0; };
    int have = static_cast<int>(std::count_if(machine.prizes.begin(), machine.prizes.end(), drawable));
    int added = 0;
    for (size_t i = 0; i < machine.prizes.size() && have < 3; ++i) {
        Prize& p = machine.prizes[i];
        if (p.unlock || p.weight <= 0) continue;
        p.unlock = true;
        if (data) {
            // The saved list may be shorter than the prize table; resize fills the gap with false.
            if (data->prizeUnlock.size() <= i) data->prizeUnlock.resize(i + 1);
            data->prizeUnlock[i] = true;
        }
        ++have;
        ++added;
    }
    return added;
}

void PrizeMissionSlot::Init() {
    built_ = true;
    reels.clear();
    rows.clear();
    // Children 0 to 2 are the reels, each with its moving panel as first child; child 3 marks the
    // height around which rows wrap.
    if (GameObject* ref = gameObject().GetChild(3)) reference = ref->rectTransform();
    for (int k = 0; k < 3; ++k) {
        MissionSlot reel;
        if (GameObject* c = gameObject().GetChild(k); c && c->GetChild(0)) reel.slotPanel = c->GetChild(0)->rectTransform();
        reels.push_back(std::move(reel));
    }
    // Has to come before the rows are gathered, or the prizes it unlocks would get no row.
    if (ClawMachine* m = Machine()) EnsureDrawablePrizes(*m, DataOf(machineIndex));
    if (ClawMachine* m = Machine())
        for (size_t i = 0; i < m->prizes.size(); ++i)
            if (m->prizes[i].unlock) rows.push_back(static_cast<int>(i));
    // Carried from reel to reel: a reel whose mission prize has no row takes the row number of the
    // reel before it, and the first one takes row 0.
    size_t aligned = 0;
    for (int k = 0; k < 3; ++k) {
        MissionSlot& reel = reels[static_cast<size_t>(k)];
        if (!reel.slotPanel) continue;
        for (size_t r = 0; r < rows.size(); ++r) MakeRow(reel, rows[r], static_cast<int>(r));
        AlignReel(k, aligned);
    }
    gameObject().SetActive(false);
}

// Queues prizes unlocked since the reels were built. A prize enters rows together with newRows, so
// a second call does not queue it again; the reels themselves change only in AddNewRows.
void PrizeMissionSlot::CollectNewUnlocks(int machine) {
    GameManager* gm = GameManager::Instance();
    if (!gm || machine < 0 || machine >= static_cast<int>(gm->machines.size())) return;
    ClawMachine* m = gm->machines[static_cast<size_t>(machine)].clawMachine.get();
    if (!m) return;
    for (size_t i = 0; i < m->prizes.size(); ++i) {
        const int p = static_cast<int>(i);
        if (!m->prizes[i].unlock || std::find(rows.begin(), rows.end(), p) != rows.end()) continue;
        newRows.push_back(p);
        rows.push_back(p);
    }
}

void PrizeMissionSlot::AddNewRows() {
    if (newRows.empty()) return;
    for (MissionSlot& reel : reels) {
        if (!reel.slotPanel) continue;
        for (int p : newRows) MakeRow(reel, p, static_cast<int>(reel.slot.size()));
    }
    size_t aligned = 0;
    for (int k = 0; k < static_cast<int>(reels.size()); ++k) {
        MissionSlot& reel = reels[static_cast<size_t>(k)];
        for (size_t r = 0; r < reel.slot.size(); ++r) {
            SlotValues& row = *reel.slot[r];
            // All rows go home first, because earlier wrapping moved some by the old strip length:
            // going from five rows to six changes it from 1000 to 1200.
            row.repositionY = -kRowSpacing * static_cast<float>(r);
            if (row.slotRectT) row.slotRectT->SetAnchoredPosition({0, row.repositionY});
        }
        AlignReel(k, aligned);
    }
    // Emptied so that the next call does not append the same rows again.
    newRows.clear();
}

// Measured in the reels' anchored units: the reel strips sit at the slot machine's
// origin, so a row's place is its panel's offset plus its own.
void PrizeMissionSlot::WrapRows(int k, float spacing) {
    if (k < 0 || k >= static_cast<int>(reels.size())) return;
    MissionSlot& reel = reels[static_cast<size_t>(k)];
    if (!reel.slotPanel) return;
    const float refY = reference ? reference->anchoredPosition.y : 0.0f;
    const float span = spacing * static_cast<float>(reel.slot.size());
    for (const auto& row : reel.slot) {
        if (!row->slotRectT) continue;
        Vector2 at = row->slotRectT->anchoredPosition;
        row->distReposition = refY - (reel.slotPanel->anchoredPosition.y + at.y);
        row->slotDistance = std::fabs(row->distReposition);
        // A row more than one spacing below the reference jumps up by the strip's length, and one
        // too far above jumps down. With five rows, panel and reference at 0, the row at -800 has
        // distance 800 and moves to 200, just above row 0. A call shifts a row by one strip length
        // at most.
        if (row->distReposition > spacing) at.y += span;
        else if (row->distReposition < -spacing) at.y -= span;
        row->slotRectT->SetAnchoredPosition(at);
    }
}

// Returns the first candidate whose running sum exceeds r, or -1 without candidates. For weights
// 2, 0, 3 and 5 with row 0 excluded, r = 3.5 is past row 2 (sum 3) and lands on row 3 (sum 8).
int PrizeMissionSlot::PickFromWeights(const std::vector<float>& weights, const std::vector<bool>& excluded, float r) {
    float total = 0;
    int last = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i < excluded.size() && excluded[i]) continue;
        if (weights[i] <= 0) continue;  // never drawn, not even as a fallback
        total += weights[i];
        last = static_cast<int>(i);
        if (r < total) return last;
    }
    // A draw at the very top of the range lands on the last candidate.
    return last;
}

int PrizeMissionSlot::PickWeightedRow(int k) {
    if (reels.empty()) return -1;
    const MissionSlot& first = reels[0];
    std::vector<float> weights;
    std::vector<bool> excluded(first.slot.size(), false);
    for (const auto& row : first.slot) weights.push_back(WeightOf(row->prizeIndex));
    const SpinResults& results = Results();
    // Reads the rows already stored for earlier reels, so the draws must be made in reel order and
    // each one stored before the next.
    for (int earlier = 0; earlier < k && earlier < 3; ++earlier) {
        const int id = results[static_cast<size_t>(earlier)].slotId;
        if (id >= 0 && id < static_cast<int>(excluded.size())) excluded[static_cast<size_t>(id)] = true;
    }
    float sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        if (!excluded[i]) sum += std::max(0.0f, weights[i]);
    if (sum <= 0) return -1;
    // Float rounding can return sum itself, which is why PickFromWeights has a fallback.
    const float r = std::uniform_real_distribution<float>(0.0f, sum)(random);
    return PickFromWeights(weights, excluded, r);
}

bool PrizeMissionSlot::CanSpin() const {
    if (reels.size() < 3 || reels[0].slot.size() < 3) return false;
    int positive = 0;
    for (const auto& row : reels[0].slot)
        if (WeightOf(row->prizeIndex) > 0) ++positive;
    // Equal lengths are required because a row number drawn from reel 0 indexes all reels.
    for (const MissionSlot& reel : reels)
        if (!reel.slotPanel || reel.slot.size() != reels[0].slot.size()) return false;
    return positive >= 3;
}

void PrizeMissionSlot::Update() {
    if (!spinning) return;
    const SpinResults& results = Results();
    // Speed is given per 1/60 s, so that a spin looks the same at any frame rate.
    const float step = spinSpeed * Time::deltaTime() * 60.0f;
    for (size_t k = 0; k < reels.size() && k < 3; ++k) {
        // Each reel has its own start flag, so a stopped one stays put while the others run on.
        if (!results[k].start || !reels[k].slotPanel) continue;
        WrapRows(static_cast<int>(k), kRowSpacing);
        Vector2 at = reels[k].slotPanel->anchoredPosition;
        // At full speed a 1/30 s frame gives -35 / 30 * 60 = -70 units, as much as two frames of
        // 1/60 s.
        reels[k].slotPanel->SetAnchoredPosition({at.x, at.y + step});
    }
}

Routine PrizeMissionSlot::SpinRoutine() {
    SpinResults& results = Results();
    // Cleared before the check, so a refused spin does not leave the previous draw behind.
    for (SpinResult& r : results) r = SpinResult{};
    if (!CanSpin()) co_return;  // three different prizes of positive weight are needed
    for (SpinResult& r : results) r.start = true;
    spinning = true;
    spinSpeed = 0;
    // The speed builds up during the first half second of the 1.5 s wait below; the reels then run
    // at full speed for the rest.
    Tweens::Value(gameObject(), 0.0f, kTopSpeed, 0.5f).SetEase(Ease::InSine).OnUpdate([this](float v) {
        SetSpinSpeed(v);
    });
    SoundManager* sound = SoundManager::Instance();
    if (sound && !sound->loopPlaying) sound->PlayLoopSfx(8);
    co_await WaitForSeconds(1.5f);

    // Targets are dealt out without putting them back; as all three are equal, each reel gets 3
    // whatever the order.
    std::vector<int> targets{kTargetCount, kTargetCount, kTargetCount};
    for (size_t k = 0; k < 3; ++k) {
        // Weights are read afresh after the wait, so a draw may still find nothing; row 0 then
        // stands in for -1 as an index.
        const int row = std::max(0, PickWeightedRow(static_cast<int>(k)));
        results[k].slotId = row;
        results[k].prizeId = reels[k].slot[static_cast<size_t>(row)]->prizeIndex;
        const int j = std::uniform_int_distribution<int>(0, static_cast<int>(targets.size()) - 1)(random);
        results[k].maxCount = targets[static_cast<size_t>(j)];
        targets.erase(targets.begin() + j);
    }

    for (size_t k = 0; k < 3; ++k) {
        MissionSlot& reel = reels[k];
        const SlotValues& chosen = *reel.slot[static_cast<size_t>(results[k].slotId)];
        // Cleared before the panel is placed, or Update would push it off its row again.
        results[k].start = false;
        const float panelX = reel.slotPanel->anchoredPosition.x;
        // The panel takes the opposite of the row's home: a row at -600 needs the panel at 600.
        // The rows go home as well, since wrapping has moved them.
        reel.slotPanel->SetAnchoredPosition({panelX, -chosen.repositionY});
        for (const auto& row : reel.slot)
            if (row->slotRectT) row->slotRectT->SetAnchoredPosition({panelX, row->repositionY});
        WrapRows(static_cast<int>(k), kRowSpacing);
        // The loop stops with the last reel, kick or no kick.
        if (k == 2 && sound) sound->StopLoopSfx();
        if (!Tweens::Current().IsTweening(reel.slotPanel->gameObject())) {
            PlaySfx(9);
            Tweens::MoveLocalY(*reel.slotPanel, -100.0f - chosen.repositionY, 0.7f).SetEase(Ease::Punch);
        }
        // Reels stop half a second apart. The wait also follows the last one, so spinning stays
        // true for about 3 s in all.
        co_await WaitForSeconds(0.5f);
    }
    spinning = false;
}

}  // namespace Nabtopia::Game
