// Aiming and grabbing through the real joystick of the real scene, in the first cabinet
// placed as the start-up places it: the closed loop on the carriage from every camera
// side, the reach of the carriage, the prize on top of the pile, and the grab button.

#include "PlayFixture.h"
#include "controls/ControlManager.h"
#include "controls/VirtualJoystick.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/anim/Routine.h"
#include "support/HeadlessScene.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {
namespace {

// The play screen's grab button: group 3 kind 0 of the game's buttons.
class GrabButton : public Component, public IPointerClickHandler {
    NAB_COMPONENT(GrabButton)
public:
    void OnPointerClick(PointerEventData&) override {
        if (ControlManager* cm = ControlManager::Instance()) cm->PressGrab();
    }
};

class PlayDriverMachineTest : public PlayDriverTestBase {
protected:
    PlayDriverMachineTest() : PlayDriverTestBase(PlayDriverOptions{}) {}

    void SetUp() override {
        StartGame();
        gm = GameManager::Instance();
        cm = ControlManager::Instance();
        ASSERT_TRUE(gm && cm);
        // Whatever the start-up does, it is over before the test plays; its welcome, if
        // any, is put away.
        ASSERT_TRUE(driver.RunUntil(
            [&] {
                // A first play waits for its welcome to be closed.
                if (SubPopupMaker* welcome = SubPopupMaker::Instance(); welcome && welcome->IsOpen()) welcome->Close();
                return !gm->starting;
            },
            60.0));
        if (!SubPopupMaker::Instance()) {
            GameObject* popupObject = GameObject::Create("SubPopup");
            popupObject->AddComponent<SubPopupMaker>();
            popupObject->SetActive(false);
        }
        popup = SubPopupMaker::Instance();
        if (popup->IsOpen()) popup->Close();
        if (gm->user.myMachineData.size() < gm->machines.size()) gm->user.myMachineData.resize(gm->machines.size());
        // The first cabinet as the start-up builds it, placed here where the start-up does not.
        machine = gm->machines[0].clawMachine.get();
        if (!machine) {
            machine = PlaceCabinet(*driver.engine(), "Prefabs/Machines/ClawMachine_0", 0, 7);
            gm->machines[0].clawMachine = machine;
            RoutineHandle setup = Routines::Start(machine->SetupRoutine(), Phase::Fixed);
            ASSERT_TRUE(driver.RunUntil([&] { return !setup.IsRunning(); }, 5.0));
        }
        gm->currentMachine = machine;
    }

    UiManager& Ui() {
        if (!UiManager::Instance()) GameObject::Create("UiManager")->AddComponent<UiManager>();
        return *UiManager::Instance();
    }

    // As entering for play leaves it: the cabinet on, the controls in machine mode and the
    // play controller shown and taking touches.
    void EnterPlay() {
        EnterCabinet(*gm, *machine);
        cm->EnterMachine(machine->pitchLimits);
        if (UiManager* ui = UiManager::Instance()) ui->FadeController(1);
        driver.Run(0.5);
    }

    // A point of the carriage's reach, in shares of its range.
    Vector2 Reach(float u, float v) const {
        return {machine->xLimits[0] + u * (machine->xLimits[1] - machine->xLimits[0]),
                machine->zLimits[0] + v * (machine->zLimits[1] - machine->zLimits[0])};
    }

    GameManager* gm = nullptr;
    ControlManager* cm = nullptr;
    SubPopupMaker* popup = nullptr;
    ClawMachine* machine = nullptr;
};

TEST_F(PlayDriverMachineTest, AimBringsTheCarriageOverThePointFromEverySideOfTheCabinet) {
    EnterPlay();
    struct Case {
        float yaw;  // the camera's turn around the cabinet
        float u, v;
    };
    for (Case c : {Case{0, 0.5f, 0.5f}, Case{0, 0.1f, 0.9f}, Case{0, 0.9f, 0.1f}, Case{30, 0.3f, 0.6f},
                   Case{90, 0.8f, 0.7f}, Case{90, 0.2f, 0.2f}, Case{-90, 0.7f, 0.3f}, Case{-90, 0.4f, 0.9f}}) {
        cm->cameraPivot->SetLocalEulerAngles({0, c.yaw, 0});
        const Vector2 target = Reach(c.u, c.v);
        PlayCheck aimed = driver.AimAt(target.x, target.y);
        ASSERT_TRUE(aimed) << c.yaw << ": " << aimed.reason;
        const Vector2 at = PlayDriver::CarriagePosition(*machine);
        EXPECT_LE((at - target).Magnitude(), 0.0101f) << "yaw " << c.yaw << " target " << c.u << ", " << c.v;
        // The finger is off the stick again.
        EXPECT_FALSE(cm->IsJoystickActive());
    }
    // In the claw's close-up view the carriage gathers speed from a standstill.
    cm->cameraPivot->SetLocalEulerAngles({0, 0, 0});
    gm->viewMode = 1;
    const Vector2 target = Reach(0.6f, 0.2f);
    PlayCheck aimed = driver.AimAt(target.x, target.y);
    ASSERT_TRUE(aimed) << aimed.reason;
    EXPECT_LE((PlayDriver::CarriagePosition(*machine) - target).Magnitude(), 0.0101f);
    gm->viewMode = 0;
}

TEST_F(PlayDriverMachineTest, AimFailsOutsideTheReachOutsideAMachineAndWhileInputIsLocked) {
    PlayCheck outside = driver.AimAt(0, 0);
    EXPECT_EQ(outside.reason, "the game is not inside a machine (screen 0)");
    EnterPlay();
    const Vector2 far{machine->xLimits[1] + 0.5f, machine->zLimits[0]};
    PlayCheck r = driver.AimAt(far.x, far.y);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.reason.find("is out of the claw's reach") != std::string::npos) << r.reason;
    Ui().inputEnabled = false;
    const Vector2 near = Reach(0.5f, 0.5f);
    r = driver.AimAt(near.x, near.y);
    EXPECT_EQ(r.reason, "the joystick did not take the press (interface input is off)");
    // The controller faded out takes no touches: the finger lands on whatever lies below.
    Ui().inputEnabled = true;
    cm->joystick->gameObject().GetComponentInParent<CanvasGroup>()->blocksRaycasts = false;
    r = driver.AimAt(near.x, near.y);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.reason.find("of \"UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick\"") != std::string::npos ||
                r.reason.find("\"UiCamera/Canvas/Canvas_Play/ControllerRoot/Joystick\" is covered") != std::string::npos)
        << r.reason;
    EXPECT_FALSE(cm->IsJoystickActive());
}

TEST_F(PlayDriverMachineTest, AimPrizeGoesOverTheTopOfThePile) {
    SaveMachineData& data = gm->user.myMachineData[0];
    data.initMission = true;
    data.currentMission.assign(3, MissionInfo{});
    for (int i = 0; i < 3; ++i) {
        data.currentMission[static_cast<size_t>(i)].prizeIndex = i;
        data.currentMission[static_cast<size_t>(i)].countMax = 3;
    }
    machine->pooledPrizeIndex = {0, 1, 2};
    EnterPlay();
    machine->BuildPrizePools(false);
    RoutineHandle fill = Routines::Start(machine->SpawnPrizesRoutine(), Phase::Fixed);
    ASSERT_TRUE(driver.RunUntil([&] { return !fill.IsRunning(); }, 20.0));
    driver.Run(3.0);
    ASSERT_FALSE(machine->livePrizes.empty());
    PlayCheck aimed = driver.AimAtPrize();
    ASSERT_TRUE(aimed) << aimed.reason;
    // The note names the prize; the carriage stands over it.
    const std::string prefix = "over \"";
    ASSERT_TRUE(aimed.reason.starts_with(prefix)) << aimed.reason;
    PathLookup prize = driver.Find(aimed.reason.substr(prefix.size(), aimed.reason.size() - prefix.size() - 1));
    ASSERT_TRUE(prize.object) << prize.error;
    const Vector3 p = prize.object->transform().position();
    EXPECT_LE((PlayDriver::CarriagePosition(*machine) - Vector2{p.x, p.z}).Magnitude(), 0.05f);
    // Prizes pile up against the walls too, beyond the carriage's reach: only the ones it
    // can get over count.
    for (const CurrPrizeInfo& live : machine->livePrizes) {
        if (!live.prizeT || !live.prizeT->gameObject().activeInHierarchy()) continue;
        const Vector3 q = live.prizeT->position();
        const bool inReach = q.x >= machine->xLimits[0] && q.x <= machine->xLimits[1] && q.z >= machine->zLimits[0] &&
                             q.z <= machine->zLimits[1];
        if (!inReach) continue;
        EXPECT_LE(q.y, p.y + 0.05f) << "a prize in reach at (" << q.x << ", " << q.z << ") lies higher";
    }
    // Aimed at three times in a row without a win, it is wedged: the fourth aim tries
    // another prize, and the one after that may come back to it.
    ASSERT_TRUE(driver.AimAtPrize());
    PlayCheck third = driver.AimAtPrize();
    ASSERT_EQ(third.reason, aimed.reason);
    PlayCheck fourth = driver.AimAtPrize();
    ASSERT_TRUE(fourth) << fourth.reason;
    EXPECT_NE(fourth.reason, aimed.reason);
}

TEST_F(PlayDriverMachineTest, GrabPaysTapsTheButtonAndWaitsForTheClaw) {
    EXPECT_EQ(driver.Grab().reason, "the game is not inside a machine (screen 0)");
    EnterPlay();
    // The play screen's own button where the game has one, else one that acts as it.
    GameObject* play = engine().Find("UiCamera/Canvas/Canvas_Play");
    ASSERT_NE(play, nullptr);
    const bool hasButton = play->Find("ControllerRoot/Button_Grab") != nullptr;
    if (!hasButton) {
        EXPECT_EQ(driver.Grab().reason, "the play screen shows no active grab button");
        FixtureElement(play->Find("ControllerRoot"), "Button_Grab", {200, -500}, {140, 140})->AddComponent<GrabButton>();
    }
    gm->user.coin = 200;
    const Vector2 centre = Reach(0.5f, 0.5f);
    ASSERT_TRUE(driver.AimAt(centre.x, centre.y));
    PlayCheck grabbed = driver.Grab();
    ASSERT_TRUE(grabbed) << grabbed.reason;
    EXPECT_FALSE(machine->IsGrabbing());
    EXPECT_EQ(driver.Coins(), 200 - gm->gameStatus.grabCoin);
    // No aiming while the claw drops.
    machine->isGrabbing = true;
    EXPECT_EQ(driver.AimAt(centre.x, centre.y).reason, "a grab runs");
    machine->isGrabbing = false;
    // The result sequence gives the controller back after a grab; as it has nothing to
    // count here, the test does.
    if (UiManager* ui = UiManager::Instance(); ui && ui->controller && ui->controller->alpha() < 1.0f) {
        ui->SetControllerVisible(1);
        driver.Run(0.5);
    }
    // Too few coins: the game asks for more instead of grabbing.
    gm->user.coin = gm->gameStatus.grabCoin - 1;
    grabbed = driver.Grab();
    EXPECT_EQ(grabbed.reason, "the grab did not start: sub-popup 1 opened");
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
