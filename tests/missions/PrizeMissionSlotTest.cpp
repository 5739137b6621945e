/*
 * Tests the mission slot machine from the single weighted draw up to whole spins. PickFromWeights
 * is checked alone with fixed numbers. SlotScene then builds three reels over the test cabinet and
 * runs SpinRoutine, whose outcome is read through Results. Rows come from the unlocked prizes at
 * Init; later unlocks wait in newRows until AddNewRows puts them on the reels.
 */
#include <gtest/gtest.h>

#include <set>

#include "machine/MachineScene.h"
#include "missions/PrizeMissionSlot.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

// The rows left lie end to end, each as long as its weight, and r is a point on that line. With
// weights {1, 2, 1} row 1 covers 1 up to 3, so 2.99 picks row 1 and 3.0 picks row 2. An empty
// excluded list leaves out nothing, and row -1 means that nothing can be drawn.
struct PickCase {
    const char* name;
    std::vector<float> weights;
    std::vector<bool> excluded;
    float r;
    int row;
};

class SlotPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(SlotPick, DrawsByWeightAmongTheRowsLeft) {
    const PickCase& c = GetParam();
    EXPECT_EQ(PrizeMissionSlot::PickFromWeights(c.weights, c.excluded, c.r), c.row);
}

// An r at or past the sum still gives the last row that can be drawn: {1, 1, 0} at 2.0 gives row
// 1, and so does TwoLeftOutOneLeft, where the remaining sum is only 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotPick,
    ::testing::Values(PickCase{"AtZeroTheFirstRow", {1, 1, 1}, {}, 0.0f, 0},
                      PickCase{"AtTheSumTheLastRow", {1, 1, 1}, {}, 3.0f, 2},
                      PickCase{"JustBelowABoundary", {1, 2, 1}, {}, 2.99f, 1},
                      PickCase{"AtABoundaryTheNextRow", {1, 2, 1}, {}, 3.0f, 2},
                      PickCase{"WeightZeroNeverAtZero", {0, 1, 1}, {}, 0.0f, 1},
                      PickCase{"WeightZeroNeverAtTheSum", {1, 1, 0}, {}, 2.0f, 1},
                      PickCase{"EarlierReelsRowsAreLeftOut", {1, 1, 1}, {true, false, false}, 0.0f, 1},
                      PickCase{"TwoLeftOutOneLeft", {1, 1, 1}, {true, false, true}, 2.0f, 1},
                      PickCase{"NothingLeft", {1, 0, 1}, {true, false, true}, 0.0f, -1}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// A slot machine built the way the template lays it out (three reels with a strip each,
// the marker as child 3) for the test cabinet.
struct SlotScene : MachineScene {
    explicit SlotScene(std::vector<std::pair<bool, float>> unlockAndWeight) : MachineScene(0, 2) {
        for (size_t i = 0; i < machine->prizes.size(); ++i) {
            // Prizes past the end of the list are locked with weight 0, so a test names only those
            // it cares about.
            const bool known = i < unlockAndWeight.size();
            machine->prizes[i].unlock = known && unlockAndWeight[i].first;
            machine->prizes[i].weight = known ? unlockAndWeight[i].second : 0;
        }
        SetMissions({0, 1, 2});
        GameObject* root = GameObject::Create("SlotMachine", nullptr, true);
        for (int k = 0; k < 3; ++k)
            GameObject::Create("Strip", GameObject::Create("Reel" + std::to_string(k), root, true), true);
        GameObject::Create("Marker", root, true);
        slot = root->AddComponent<PrizeMissionSlot>();
        slot->machineIndex = 0;
        // Locks, weights and missions are final before this call, because Init makes the rows from
        // the prizes unlocked at that time.
        slot->Init();
        root->SetActive(true);
    }
    // Runs one spin to its end at the given frame time.
    void Spin(double frame = Testing::kStep) {
        RoutineHandle h = Routines::Start(slot->SpinRoutine(), Phase::Fixed);
        // The frame limit turns a spin that never stops into a failure instead of a hang.
        for (int i = 0; i < 2000 && h.IsRunning(); ++i) engine.RunFrame(frame);
        ASSERT_FALSE(h.IsRunning());
    }
    // A set drops repeats, so a comparison with three prizes also proves that no two reels drew
    // the same one.
    std::set<int> Picked() {
        std::set<int> out;
        for (const SpinResult& r : slot->Results()) out.insert(r.prizeId);
        return out;
    }
    PrizeMissionSlot* slot = nullptr;
};

TEST(PrizeMissionSlot, ExactlyThreeUnlockedPrizesAreAllDrawnEverySpin) {
    // Three drawable prizes for three reels: the uneven weights may change the order but not the
    // set. Prize 3 has the largest weight but is locked and must stay out.
    SlotScene s({{true, 1}, {true, 5}, {true, 0.2f}, {false, 9}});
    ASSERT_EQ(s.slot->rows, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(s.slot->CanSpin());
    for (int spin = 0; spin < 12; ++spin) {
        // A fixed seed per round makes a failure repeatable while the rounds still differ.
        s.slot->random.seed(static_cast<unsigned>(spin));
        s.Spin();
        EXPECT_EQ(s.Picked(), (std::set<int>{0, 1, 2})) << "spin " << spin;
        for (const SpinResult& r : s.slot->Results()) {
            EXPECT_EQ(r.maxCount, 3);
            EXPECT_FALSE(r.start);
        }
        EXPECT_FALSE(s.slot->spinning);
        // Each reel came to rest on its pick.
        for (size_t k = 0; k < 3; ++k) {
            // slotId is the row on the reel and prizeId the entry in the machine's table; both
            // must lead to the same prize.
            const auto& chosen = *s.slot->reels[k].slot[static_cast<size_t>(s.slot->Results()[k].slotId)];
            EXPECT_EQ(chosen.prizeIndex, s.slot->Results()[k].prizeId);
        }
    }
}

TEST(PrizeMissionSlot, AWeightZeroPrizeIsNeverDrawnAndTooFewCannotSpin) {
    SlotScene s({{true, 1}, {true, 1}, {true, 0}, {true, 1}});
    for (int spin = 0; spin < 10; ++spin) {
        s.slot->random.seed(static_cast<unsigned>(100 + spin));
        s.Spin();
        EXPECT_EQ(s.Picked(), (std::set<int>{0, 1, 3}));
    }
    // Only two prizes are both unlocked and weighted, one short of the three reels. The spin is
    // started all the same and must end without drawing a mission.
    SlotScene few({{true, 1}, {true, 1}, {true, 0}, {false, 1}});
    EXPECT_FALSE(few.slot->CanSpin());
    few.Spin();
    for (const SpinResult& r : few.slot->Results()) {
        EXPECT_FALSE(r.start);
        EXPECT_EQ(r.maxCount, 0) << "no mission is drawn";
    }
    EXPECT_FALSE(few.slot->spinning);
}

TEST(PrizeMissionSlot, ReelsMoveByTimeNotByFrames) {
    auto travelled = [](double frame) {
        SlotScene s({{true, 1}, {true, 1}, {true, 1}});
        RoutineHandle h = Routines::Start(s.slot->SpinRoutine(), Phase::Fixed);
        const float start = s.slot->reels[0].slotPanel->anchoredPosition.y;
        // Both runs cover 1.2 seconds, as 36 frames of 1/30 or 144 of 1/120. Adding 0.5 rounds to
        // the nearest whole frame.
        const int frames = static_cast<int>(1.2 / frame + 0.5);
        for (int i = 0; i < frames; ++i) s.engine.RunFrame(frame);
        // The reel must still be moving, or the test would compare resting places. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(h.IsRunning());
        return start - s.slot->reels[0].slotPanel->anchoredPosition.y;
    };
    const float slow = travelled(1.0 / 30.0), fast = travelled(1.0 / 120.0);
    EXPECT_GT(slow, 1000.0f);
    // The steps differ in length, so the distances may differ by 5 percent; movement per frame
    // would make the fast run about four times as long.
    EXPECT_NEAR(slow, fast, 0.05f * slow);
}

TEST(PrizeMissionSlot, NewUnlocksBecomeRowsOnEveryReelAlignedOnTheMissions) {
    SlotScene s({{true, 1}, {true, 1}, {true, 1}, {false, 1}});
    // Unlocked after Init, so the prize has no row yet. Mission 2 is pointed at it, which makes
    // the third reel align on a row that AddNewRows has just added.
    s.machine->prizes[3].unlock = true;
    s.Data().currentMission[2].prizeIndex = 3;
    s.slot->CollectNewUnlocks(0);
    EXPECT_EQ(s.slot->newRows, (std::vector<int>{3}));
    s.slot->CollectNewUnlocks(0);
    EXPECT_EQ(s.slot->newRows, (std::vector<int>{3})) << "a prize joins once";
    s.slot->AddNewRows();
    EXPECT_TRUE(s.slot->newRows.empty());
    for (size_t k = 0; k < 3; ++k) {
        const auto& reel = s.slot->reels[k];
        ASSERT_EQ(reel.slot.size(), 4u);
        EXPECT_EQ(reel.slot[3]->prizeIndex, 3);
        // The reel shows its mission's prize on the marker.
        const int want = s.Data().currentMission[k].prizeIndex;
        const auto& row = *std::find_if(reel.slot.begin(), reel.slot.end(), [&](auto& r) { return r->prizeIndex == want; });
        // A row stands on the marker when the panel's offset and the row's own position cancel
        // out.
        EXPECT_NEAR(reel.slotPanel->anchoredPosition.y + row->slotRectT->anchoredPosition.y, 0.0f, 1e-3f) << k;
    }
}

}  // namespace
}  // namespace Nabtopia::Game
