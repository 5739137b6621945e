/*
 * Puts prizes into the basket of a test cabinet and checks what the HUD makes of them: mission
 * counts, score, combo, the collection and the end of a set. Drop hands a live prize to
 * OnPrizeInBasket, which sets the HUD processing, and Settle runs the scene until that is over.
 * Points gather in rankPoints first and reach user.score while the result runs, so the tests
 * settle before they compare scores. A table covers the ordinary grabs. Single tests cover an
 * emptied cabinet, prizes that arrive while a result is running, and prizes that must not count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/MachineScene.h"
#include "missions/MissionHud.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

// The test cabinet in play with missions {0, 1, 2} (targets 3) and a settled fill; the
// HUD gets three real slots so that counts show and flyers have somewhere to go.
struct HudScene : MachineScene {
    // The slot objects exist before Init, and missions, counts and collection tables are in place
    // before Show(0), so a test can read the slots' text and bars straight after construction.
    explicit HudScene(std::array<int, 3> counts = {}, std::array<bool, 3> complete = {}) : MachineScene(0, 3) {
        gm->user.noAds = true;
        gm->user.rating = true;
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i), &hud->gameObject(), true);
            GameObject::Create("Image_Prize", slot, true)->AddComponent<Image>();
            GameObject::Create("Image_CountBar", slot, true)->AddComponent<Image>();
            GameObject::Create("Text_Count", slot, true)->AddComponent<Text>();
        }
        hud->Init();
        Testing::EnterCabinet(*gm, *machine);
        SetMissions({0, 1, 2}, complete);
        // SetMissions takes the complete flags but no counts, so the counts are written here. A
        // case that marks a mission complete should also give it its full count of 3.
        for (size_t i = 0; i < 3; ++i) Data().currentMission[i].count = counts[i];
        Run(0.5);
        const size_t kinds = machine->prizes.size();
        // One entry per prize kind, because the tests index these tables by kind. Each kind starts
        // as not yet collected.
        Data().collection.assign(kinds, false);
        Data().newCollection.assign(kinds, false);
        Data().collectionCount.assign(kinds, 0);
        FillAndSettle(1.0);
        hud->Show(0);
    }
    // Hands the first live prize of a kind to the basket; false when none is left.
    bool Drop(int kind) {
        // A kind whose mission is complete may be absent from the fill, so one is fetched from the
        // pool at the first spawn point. The position is passed relative to the machine's root,
        // hence the subtraction.
        if (LiveOf(kind) == 0)
            machine->TakePrizeFromPool(0, kind, machine->spawnPoints[0] - machine->rootT->position(), Quaternion::Identity());
        auto it = std::find_if(machine->livePrizes.begin(), machine->livePrizes.end(),
                               [&](const CurrPrizeInfo& p) { return p.index == kind; });
        // The live list is searched after the pool was asked, so a pool with nothing left ends
        // here as false.
        if (it == machine->livePrizes.end()) return false;
        // Calls the basket's handler directly, so no claw run or fall is needed.
        hud->OnPrizeInBasket(it->prizeT->gameObject());
        return true;
    }
    int LiveOf(int kind) const {
        return static_cast<int>(std::count_if(machine->livePrizes.begin(), machine->livePrizes.end(),
                                              [&](const CurrPrizeInfo& p) { return p.index == kind; }));
    }
    // False means that the HUD was still processing when the time ran out, which is why callers
    // assert on the result.
    bool Settle(double seconds = 30.0) { return RunUntil([&] { return !hud->IsProcessing(); }, seconds); }
    // The points that one prize of the kind adds to the score.
    int Rank(int kind) const { return machine->prizes[static_cast<size_t>(kind)].rank; }
};

// One grab and the state it must leave. In CompletesTheFirstMission the counts {2, 0, 0} and one
// prize of kind 0 give {3, 0, 0}, with one mission complete and the set still open.
struct CountCase {
    const char* name;
    std::array<int, 3> countsBefore;
    std::array<bool, 3> completeBefore;
    std::vector<int> drops;  // prize kinds handed to the basket in one grab
    std::array<int, 3> countsAfter;
    // Compared only while the set is open; once it has ended the test expects 0.
    int completedInSet;
    bool setEnded;
};

class MissionCounting : public ::testing::TestWithParam<CountCase> {};

TEST_P(MissionCounting, CountsPrizesIntoMissionsAndCelebratesEachOnce) {
    const CountCase& c = GetParam();
    HudScene s(c.countsBefore, c.completeBefore);
    // Score and total are compared with their values before the grab, so the case does not depend
    // on what the user starts with.
    const int score = s.gm->user.score;
    const int total = s.gm->user.totalGetPrize;
    int points = 0;
    for (int kind : c.drops) {
        // No frame runs between the drops, so all prizes of a case belong to the same result.
        ASSERT_TRUE(s.Drop(kind)) << "the fill has no prize of kind " << kind;
        points += s.Rank(kind);
    }
    // Processing must begin with the drop itself, before another frame runs; otherwise Settle
    // would return at once and the checks below would read an unfinished state.
    EXPECT_TRUE(s.hud->IsProcessing());
    ASSERT_TRUE(s.Settle()) << "the result sequence did not end";

    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s.Data().currentMission[i].count, c.countsAfter[i]) << "mission " << i;
    EXPECT_EQ(s.gm->user.score, score + points);
    EXPECT_EQ(s.hud->rankPoints, 0);
    EXPECT_EQ(s.gm->user.totalGetPrize, total + static_cast<int>(c.drops.size()));
    // Each prize of the grab raises the combo, also when two are of one kind: drops {0, 0} give 2.
    EXPECT_EQ(s.gm->combo, static_cast<int>(c.drops.size()));
    EXPECT_TRUE(s.hud->progressedSlots.empty());
    EXPECT_TRUE(s.hud->newPrizes.empty());
    // The collection is marked for every dropped kind, even when its mission was already complete.
    for (int kind : c.drops) EXPECT_TRUE(s.Data().collection[static_cast<size_t>(kind)]) << kind;
    EXPECT_EQ(s.gm->missionsCompleted, c.setEnded);
    // Ending the set clears the complete flags and initMission but leaves the counts alone: the
    // third mission's case still reads {3, 3, 3} above.
    if (c.setEnded) {
        EXPECT_FALSE(s.Data().initMission);
        for (const MissionInfo& m : s.Data().currentMission) EXPECT_FALSE(m.complete);
        EXPECT_EQ(s.hud->completedInSet, 0);
        EXPECT_EQ(s.ui->controllerVisible, 0) << "the completion screen follows, not play";
        EXPECT_FALSE(s.hud->gameObject().activeSelf());
    } else {
        EXPECT_EQ(s.hud->completedInSet, c.completedInSet);
        EXPECT_EQ(s.ui->controllerVisible, 1);
        // A completed mission leaves no prize of its kind in the cabinet.
        for (size_t i = 0; i < 3; ++i) {
            const MissionInfo& m = s.Data().currentMission[i];
            if (m.complete) {
                EXPECT_EQ(s.LiveOf(m.prizeIndex), 0) << i;
            }
        }
        EXPECT_FALSE(s.machine->livePrizes.empty());
    }
}

// The last case starts with mission 0 at 3 of 3. Another prize of kind 0 leaves the count at 3 and
// completedInSet at 1, while score, combo and total still rise.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionCounting,
    ::testing::Values(
        CountCase{"OnePrizeOfAnOpenMission", {0, 0, 0}, {false, false, false}, {1}, {0, 1, 0}, 0, false},
        CountCase{"CompletesTheFirstMission", {2, 0, 0}, {false, false, false}, {0}, {3, 0, 0}, 1, false},
        CountCase{"CompletesTheSecondMission", {3, 2, 0}, {true, false, false}, {1}, {3, 3, 0}, 2, false},
        CountCase{"CompletesTheThirdMission", {3, 3, 2}, {true, true, false}, {2}, {3, 3, 3}, 0, true},
        CountCase{"TwoPrizesCompleteOneMissionInOneGrab", {1, 0, 0}, {false, false, false}, {0, 0}, {3, 0, 0}, 1,
                  false},
        CountCase{"APrizeOfACompleteMissionCountsNothingMore", {3, 0, 0}, {true, false, false}, {0}, {3, 0, 0}, 1,
                  false}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(MissionHud, AnEmptiedCabinetIsRefilledBeforeTheControlsReturn) {
    HudScene s;
    // Everything but one prize leaves the cabinet unseen; the last one is won.
    while (s.machine->livePrizes.size() > 1) {
        // The object is hidden before its entry goes, and the basket handler is never called, so
        // the HUD gets no points or counts for these prizes.
        s.machine->livePrizes.back().prizeT->gameObject().SetActive(false);
        s.machine->livePrizes.pop_back();
    }
    // Read before the drop, since the entry may leave the live list with it.
    const int kind = s.machine->livePrizes[0].index;
    ASSERT_TRUE(s.Drop(kind));
    bool controlsBackWhileEmpty = false;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            // Sampled on every check, not just at the end: controls that came back briefly over an
            // empty cabinet would not show in the final state.
            if (s.ui->controllerVisible == 1 && s.machine->livePrizes.empty()) controlsBackWhileEmpty = true;
            return !s.hud->IsProcessing();
        },
        30.0));
    EXPECT_FALSE(controlsBackWhileEmpty);
    EXPECT_FALSE(s.machine->livePrizes.empty());
    EXPECT_EQ(s.ui->controllerVisible, 1);
}

TEST(MissionHud, ThePrizeThatEndsTheSetArrivingAsAResultFinishesStillEndsIt) {
    // Two missions done, the third one short of one prize. A prize of a done mission is
    // won (already in the book); the third mission's last prize arrives while that result
    // is finishing, after its banners. The set must end: with no open mission left, the
    // cabinet is never filled again and no later result would end it.
    HudScene s({3, 3, 2}, {true, true, false});
    s.Data().collection[0] = true;
    ASSERT_TRUE(s.Drop(0));
    // A running routine with rankPoints back at 0 marks the stretch in which the points are paid
    // but the result has not ended.
    ASSERT_TRUE(s.RunUntil([&] { return s.hud->resultRoutine.IsRunning() && s.hud->rankPoints == 0; }, 10.0));
    s.Run(0.2);
    // Proves that the prize below still arrives inside the running result. If the sequence gets
    // shorter, this fails and the wait above needs adjusting.
    ASSERT_TRUE(s.hud->resultRoutine.IsRunning());
    // Raises the third mission from 2 to 3 directly, which gives exact control over the moment it
    // completes.
    s.hud->AddMissionCount(2);
    ASSERT_TRUE(s.Settle());
    EXPECT_TRUE(s.gm->missionsCompleted);
    EXPECT_FALSE(s.Data().initMission);
    for (const MissionInfo& m : s.Data().currentMission) EXPECT_FALSE(m.complete);
    EXPECT_TRUE(s.hud->progressedSlots.empty());
}

TEST(MissionHud, PointsArrivingDuringTheCountUpAreKept) {
    HudScene s;
    ASSERT_TRUE(s.Drop(1));
    s.Run(0.56);  // the score is counting up the first prize's points
    ASSERT_TRUE(s.Drop(0));
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.gm->user.score, s.Rank(1));
    EXPECT_EQ(s.hud->rankPoints, s.Rank(0)) << "the late points wait for the next result";
    EXPECT_EQ(s.Data().currentMission[0].count, 1) << "the late prize still counted";
    // This result pays the held points of kind 0 together with its own, so the score ends at
    // Rank(1) + Rank(0) + Rank(1).
    ASSERT_TRUE(s.Drop(1));
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.gm->user.score, s.Rank(0) + 2 * s.Rank(1));
    EXPECT_EQ(s.hud->rankPoints, 0);
}

TEST(MissionHud, ObjectsThatAreNotLivePrizesOfThePlayedMachineCountNothing) {
    HudScene s;
    GameObject* stray = GameObject::Create("PrizeCore");
    const size_t live = s.machine->livePrizes.size();
    // The object is in no live list, so the handler must leave the HUD idle and the controls
    // visible.
    s.hud->OnPrizeInBasket(*stray);
    EXPECT_FALSE(s.hud->IsProcessing());
    EXPECT_EQ(s.ui->controllerVisible, 1);
    // A live prize outside the play screen (entering or leaving) is left alone too.
    s.gm->gameScreen = 1;
    // The live count was taken earlier, so the check below relies on the fill holding a prize of
    // kind 0. Without one, Drop would first fetch another from the pool.
    s.Drop(0);
    EXPECT_FALSE(s.hud->IsProcessing());
    EXPECT_EQ(s.machine->livePrizes.size(), live);
    EXPECT_EQ(s.hud->rankPoints, 0);
}

// Outside play state the prize still sets the HUD processing and gathers its points, but no
// mission counts it and no result routine runs. Processing must end by itself within 0.9 seconds.
TEST(MissionHud, APrizeWhileNotPlayingLeavesWithoutACount) {
    HudScene s;
    s.gm->playState = 2;
    const int kind = s.machine->livePrizes[0].index;
    ASSERT_TRUE(s.Drop(kind));
    EXPECT_TRUE(s.hud->IsProcessing());
    EXPECT_EQ(s.hud->rankPoints, s.Rank(kind));
    s.Run(0.9);
    EXPECT_FALSE(s.hud->IsProcessing());
    for (const MissionInfo& m : s.Data().currentMission) EXPECT_EQ(m.count, 0);
    EXPECT_FALSE(s.hud->resultRoutine.IsRunning());
}

TEST(MissionHud, SlotsShowTheCountOrTheCompletedWord) {
    HudScene s({0, 2, 3}, {false, false, true});
    EXPECT_EQ(s.hud->completedInSet, 1);
    EXPECT_EQ(s.hud->slots[1].CountText->text, "2/3");
    EXPECT_FLOAT_EQ(s.hud->slots[1].CountBar->fillAmount, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(s.hud->slots[2].CountBar->fillAmount, 1.0f);
    // Counting into slot 1 raises the shown count.
    s.hud->AddMissionCount(1);
    EXPECT_EQ(s.Data().currentMission[1].count, 3);
    EXPECT_TRUE(s.Data().currentMission[1].complete);
    EXPECT_FLOAT_EQ(s.hud->slots[1].CountBar->fillAmount, 1.0f);
    // At 3 of 3 a word replaces the numbers. The test only rules out the numbers, so it does not
    // depend on the wording.
    EXPECT_NE(s.hud->slots[1].CountText->text, "3/3");
}

TEST(MissionHud, CollectionCountsStopAt999AndTheComboTiersFollowTheCount) {
    HudScene s;
    // Starts at the cap, so one more prize must leave 999 in place while the user's total still
    // rises.
    s.Data().collectionCount[0] = 999;
    const int total = s.gm->user.totalGetPrize;
    s.hud->AddMissionCount(0);
    EXPECT_EQ(s.Data().collectionCount[0], 999);
    EXPECT_EQ(s.gm->user.totalGetPrize, total + 1);
    // The pairs stand on both sides of each boundary: 0 and 1 give tier 0, 2 to 5 tier 1, 6 to 10
    // tier 2, 11 to 15 tier 3, and from 16 on tier 4.
    for (auto [combo, tier] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 0}, {2, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {15, 3}, {16, 4}, {99, 4}})
        EXPECT_EQ(MissionHud::ComboTierOf(combo), tier) << combo;
}

}  // namespace
}  // namespace Nabtopia::Game
