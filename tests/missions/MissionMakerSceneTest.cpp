#include <gtest/gtest.h>

#include <set>

#include "machine/ClawMachine.h"
#include "missions/MissionMaker.h"
#include "support/HeadlessScene.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

using MissionMakerInTheGameScene = Testing::ShellScene;

// The screen built from its template: one slot machine per machine with a reel row per
// unlocked prize, its labels in the player's language, and a spin that ends on the
// result panel.
TEST_F(MissionMakerInTheGameScene, BuildsASlotMachinePerMachineAndSpinsToTheResult) {
    // The first machine's cabinet, as start-up builds it.
    ClawMachine* cabinet = Testing::PlaceCabinet(engine, "Prefabs/Machines/ClawMachine_0", 0, 1);
    gm->machines[0].clawMachine = cabinet;
    RoutineHandle setup = Routines::Start(cabinet->SetupRoutine(), Phase::Fixed);
    for (int i = 0; i < 200 && setup.IsRunning(); ++i) Run(0.02);
    Initialize(0, 1);
    MissionMaker& maker = *ui->missionMaker;
    ASSERT_EQ(maker.slotMachines.size(), gm->machines.size());
    for (size_t i = 0; i < maker.slotMachines.size(); ++i) {
        PrizeMissionSlot* slot = maker.slotMachines[i].missionSlotScript.get();
        ASSERT_NE(slot, nullptr) << i;
        ASSERT_EQ(slot->reels.size(), 3u);
        if (i == 0) {
            EXPECT_GE(slot->rows.size(), 3u) << "every machine can draw three prizes";
        }
        for (const auto& reel : slot->reels) EXPECT_EQ(reel.slot.size(), slot->rows.size());
        EXPECT_FALSE(maker.slotMachines[i].missionslotGo->activeSelf());
    }
    EXPECT_FALSE(maker.gameObject().activeSelf());
    ASSERT_TRUE(maker.labels[1]);
    EXPECT_EQ(maker.labels[1]->text, "Spin");
    EXPECT_EQ(maker.labels[8]->text, "Apply");

    RoutineHandle open = Routines::Start(maker.OpenRoutine(), Phase::Frame);
    Run(2.5);
    EXPECT_FALSE(open.IsRunning());
    EXPECT_EQ(gm->gameScreen, 1);
    EXPECT_TRUE(maker.slotMachines[0].missionslotGo->activeInHierarchy());
    maker.OnSpinPressed();
    ASSERT_TRUE(maker.spinRunning);
    for (int i = 0; i < 600 && maker.spinRunning; ++i) Run(0.02);
    EXPECT_FALSE(maker.spinRunning);
    std::set<int> picked;
    for (const SpinResult& r : maker.spinResults) picked.insert(r.prizeId);
    EXPECT_EQ(picked.size(), 3u);
    Run(0.5);
    EXPECT_TRUE(maker.panels[0]->gameObject().activeInHierarchy()) << "the result panel";
    EXPECT_FALSE(maker.panels[1]->gameObject().activeSelf());
    EXPECT_EQ(maker.totalBonusText->text, std::to_string(maker.totalBonus));
    EXPECT_EQ(Log::Captured().find("error:"), std::string::npos) << Log::Captured();
}

// The hint's text starts right of its bulb, which stands over the panel's left end.
TEST_F(MissionMakerInTheGameScene, TheHintsTextStandsClearOfItsBulb) {
    Initialize(0, 1);
    MissionMaker& maker = *ui->missionMaker;
    ASSERT_TRUE(maker.hint[1] && maker.labels[10]);
    maker.gameObject().SetActive(true);
    Run(0.1);
    Vector3 bulb[4], text[4];
    maker.hint[1]->GetWorldCorners(bulb);
    maker.labels[10]->rectTransform().GetWorldCorners(text);
    EXPECT_GE(text[0].x, bulb[2].x);
}

}  // namespace
}  // namespace Nabtopia::Game
