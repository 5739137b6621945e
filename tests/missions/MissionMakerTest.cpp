/*
 * Takes the mission maker through a spin, the start of a new set, a paid respin and the takeover
 * of a saved set. MakerScene builds the maker, one slot machine and a popup over the test cabinet.
 * A spin fills spinResults and totalBonus, ApplyRoutine writes the results into the current
 * missions and has the machine refilled, and RespinRoutine takes the price and goes back to the
 * reels. The respin tests also start RespinRoutine directly, because it has to check the coins
 * itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "machine/MachineScene.h"
#include "missions/MissionMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

// The mission maker over the test cabinet, its slot machine laid out as the template's
// (three reels with a strip each, the marker as child 3); prizes 0..2 unlocked.
struct MakerScene : MachineScene {
    MakerScene() : MachineScene(0, 6) {
        gm->gameStatus.respinCoin = 20;
        // Exactly three prizes can be drawn, all with the same weight, so every full spin must
        // pick 0, 1 and 2 in some order.
        for (size_t i = 0; i < machine->prizes.size(); ++i) {
            machine->prizes[i].unlock = i < 3;
            machine->prizes[i].weight = 1;
        }
        Data().currentMission.assign(3, MissionInfo{});
        const size_t kinds = machine->prizes.size();
        Data().collection.assign(kinds, false);
        Data().collection[1] = true;
        GameObject* go = GameObject::Create("MissionMaker", nullptr, true);
        GameObject::Create("CurrentMission", go, true);
        GameObject::Create("MissionSlot", go, true);
        maker = go->AddComponent<MissionMaker>();
        ui->missionMaker = maker;
        ui->subPopupMaker = popup;
        // Init comes before the slot machine is built, because the slot machine is hung under
        // panels[1]. Both child objects are created ahead of it.
        maker->Init();
        GameObject* root = GameObject::Create("SlotMachine", &maker->panels[1]->gameObject(), true);
        for (int k = 0; k < 3; ++k)
            GameObject::Create("Strip", GameObject::Create("Reel" + std::to_string(k), root, true), true);
        GameObject::Create("Marker", root, true);
        // The reels, strips and marker already exist and machineIndex is set before slot->Init,
        // which builds the rows for that machine.
        PrizeMissionSlot* slot = root->AddComponent<PrizeMissionSlot>();
        slot->machineIndex = 0;
        slot->Init();
        // Registered by hand in place of the slot machines built from the template; its index 0
        // matches machineIndex.
        maker->slotMachines = {MissionMaker::SlotMachine{root, slot}};
        maker->gameObject().SetActive(true);
        maker->panels[1]->gameObject().SetActive(true);
        root->SetActive(true);
    }
    void SpinToTheEnd() {
        maker->OnSpinPressed();
        // An ASSERT leaves only this helper. After a spin that takes too long the test is marked
        // as failed, but the caller goes on.
        ASSERT_TRUE(RunUntil([&] { return !maker->spinRunning; }, 10.0));
    }
    MissionMaker* maker = nullptr;
};

TEST(MissionMaker, ASpinDrawsThreeMissionsWithTheirBonusAndApplyStartsTheSet) {
    MakerScene s;
    s.Data().currentMission[0].prizeIndex = 3;  // the last set's prizes
    s.SpinToTheEnd();
    std::set<int> picked;
    int total = 0;
    for (const SpinResult& r : s.maker->spinResults) {
        picked.insert(r.prizeId);
        EXPECT_EQ(r.maxCount, 3);
        // Each mission is worth its target of 3 times the rank of its prize, and totalBonus is the
        // sum over the three.
        total += 3 * s.machine->prizes[static_cast<size_t>(r.prizeId)].rank;
    }
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(s.maker->totalBonus, total);
    EXPECT_TRUE(s.maker->panels[0]->gameObject().activeSelf()) << "the result panel";

    // The prizes of the set before: mission 0 was given prize 3 above, the other two still hold 0.
    // Applying must record them before the missions are overwritten.
    const std::array<int, 3> before{3, 0, 0};
    s.RunRoutine(s.maker->ApplyRoutine(), 2.0);
    for (size_t i = 0; i < 3; ++i) {
        const MissionInfo& m = s.Data().currentMission[i];
        EXPECT_EQ(m.prizeIndex, s.maker->spinResults[i].prizeId);
        EXPECT_EQ(m.countMax, 3);
        EXPECT_EQ(m.count, 0);
        EXPECT_EQ(s.machine->pooledPrizeIndex[i], before[i]) << "the old prizes' pools can be released";
    }
    EXPECT_TRUE(s.Data().initMission);
    EXPECT_FALSE(s.maker->gameObject().activeSelf());
    // The machine fills with the new prizes and play comes back.
    ASSERT_TRUE(s.RunUntil([&] { return !s.gm->machineRoutine.IsRunning(); }, 20.0));
    EXPECT_FALSE(s.machine->livePrizes.empty());
    for (const CurrPrizeInfo& p : s.machine->livePrizes) EXPECT_TRUE(picked.count(p.index)) << p.index;
    EXPECT_EQ(s.gm->gameScreen, 2);
    EXPECT_EQ(s.ui->controllerVisible, 1);
}

struct RespinCase {
    const char* name;
    int coinOffset;  // coins = price + offset
    // 15 is the question that shows the price, 16 the notice that the coins do not suffice.
    int popup;
    // The 20 in the table has to match the respinCoin that MakerScene sets.
    int paid;
};

class MissionRespin : public ::testing::TestWithParam<RespinCase> {};

// With a price of 20, an offset of -1 gives 19 coins, popup 16 and an unchanged 19. An offset of 0
// gives 20 coins, popup 15 and 0 left, however often the respin is confirmed.
TEST_P(MissionRespin, AsksWithThePriceOrSaysThereAreTooFewCoinsAndPaysOnce) {
    const RespinCase& c = GetParam();
    MakerScene s;
    s.SpinToTheEnd();
    const int price = s.gm->gameStatus.respinCoin;
    s.gm->user.coin = price + c.coinOffset;
    s.maker->OnRespinPressed();
    EXPECT_EQ(s.popup->kind, c.popup);
    EXPECT_TRUE(s.popup->IsOpen());
    if (c.popup == 15) {
        EXPECT_EQ(s.popup->amount, price);
        // The dialog's confirmation runs the respin; one that arrives twice pays once.
        s.popup->OnButtonPressed();
        s.popup->OnButtonPressed();
        s.Run(1.0);
        EXPECT_EQ(s.gm->user.coin, c.coinOffset) << "the confirmation paid the respin";
        // A late second respin finds the coins gone.
        s.RunRoutine(s.maker->RespinRoutine(), 3.0);
        EXPECT_FALSE(s.popup->IsOpen());
        EXPECT_TRUE(s.maker->panels[1]->gameObject().activeSelf()) << "back at the reels";
    }
    EXPECT_EQ(s.gm->user.coin, price + c.coinOffset - c.paid);
}

INSTANTIATE_TEST_SUITE_P(Table, MissionRespin,
                         ::testing::Values(RespinCase{"OneCoinShort", -1, 16, 0}, RespinCase{"ExactlyThePrice", 0, 15, 20}),
                         [](const ::testing::TestParamInfo<RespinCase>& info) { return info.param.name; });

TEST(MissionMaker, AConfirmationAfterTheCoinsWentElsewherePaysNothing) {
    MakerScene s;
    s.gm->user.coin = 20;
    s.maker->OnRespinPressed();
    s.gm->user.coin = 19;  // spent meanwhile
    // The question was asked with exactly 20 coins, but 19 are left when it is confirmed. The
    // routine must judge by the coins at that moment, not by those at the time of asking.
    s.RunRoutine(s.maker->RespinRoutine(), 3.0);
    EXPECT_EQ(s.gm->user.coin, 19);
}

TEST(MissionMaker, PrepareMachineTakesOverASavedSetAndNewUnlocks) {
    MakerScene s;
    s.Data().initMission = true;
    for (size_t i = 0; i < 3; ++i) {
        s.Data().currentMission[i].prizeIndex = static_cast<int>(i) + 1;
        s.Data().currentMission[i].countMax = 3;
    }
    // Unlocked after slot->Init built the rows, so prize 3 has no row yet and must turn up in
    // newRows, although the saved set already uses it.
    s.machine->prizes[3].unlock = true;
    s.maker->PrepareMachine(0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.machine->pooledPrizeIndex[i], static_cast<int>(i) + 1);
        EXPECT_EQ(s.maker->spinResults[i].prizeId, static_cast<int>(i) + 1);
        EXPECT_EQ(s.maker->spinResults[i].maxCount, 3);
    }
    EXPECT_EQ(s.maker->slotMachines[0].missionSlotScript->newRows, (std::vector<int>{3}));
}

}  // namespace
}  // namespace Nabtopia::Game
