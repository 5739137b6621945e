#pragma once
// A headless scene with one test cabinet, built the way start-up and entering a machine
// leave it: the game manager and the parts of the interface that the machine calls, the
// cabinet instantiated and set up, the equipped claw hung on the rope, missions set.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/ControlManager.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/SoundManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "machine/PrizeCollisionSound.h"
#include "missions/MissionHud.h"
#include "support/HeadlessScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/anim/Routine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderScene.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;

inline constexpr double kStep = 1.0 / 50.0;

struct MachineScene {
    // The cabinet fixture is machine `machineId` in a list of three machines.
    explicit MachineScene(int machineId = 0, unsigned seed = 1) {
        RegisterAllTypes();
        gm = CreateGameManager([&](GameManager& g) {
            g.physicsRate = 50;
            g.gameStatus.respawnCoin = 30;
            g.user.coin = 500;
            g.user.sounds = true;
            g.user.currMachineId = machineId;
            g.user.myMachineData.resize(3);
        });
        MachineShell shell = CreateMachineShell(*gm);
        controls = shell.controls;
        ui = shell.ui;
        hud = shell.hud;
        fx = shell.fx;
        GameObject* popupObject = GameObject::Create("SubPopup");
        popup = popupObject->AddComponent<SubPopupMaker>();
        popupObject->SetActive(false);

        machine = PlaceCabinet(engine, "Prefabs/TestCabinet", machineId, seed);
        container = machine->gameObject().parent();
        gm->machines.resize(3);
        gm->machines[static_cast<size_t>(machineId)].clawMachine = machine;
        gm->currentMachine = machine;
        setupRoutine = Routines::Start(machine->SetupRoutine(), Phase::Fixed);
        RunUntil([&] { return !setupRoutine.IsRunning(); }, 2.0);
    }

    // The state entering a machine for play leaves behind.
    void EnterPlay(bool withMissions = true) {
        EnterCabinet(*gm, *machine);
        if (withMissions) SetMissions({0, 1, 2});
        Run(0.5);
    }

    SaveMachineData& Data() { return gm->user.myMachineData[static_cast<size_t>(machine->machineInfo.machineId)]; }

    void SetMissions(std::array<int, 3> kinds, std::array<bool, 3> complete = {false, false, false}) {
        SaveMachineData& d = Data();
        d.initMission = true;
        d.currentMission.assign(3, MissionInfo{});
        for (size_t i = 0; i < 3; ++i) {
            d.currentMission[i].prizeIndex = kinds[i];
            d.currentMission[i].countMax = 3;
            d.currentMission[i].complete = complete[i];
        }
        machine->pooledPrizeIndex = kinds;
    }

    // Pools for the missions, a fill, and time for the prizes to come to rest.
    void FillAndSettle(double settleSeconds = 3.0) {
        machine->BuildPrizePools(false);
        RunRoutine(machine->SpawnPrizesRoutine(), 10.0);
        Run(settleSeconds);
    }

    Claw& CurrentClaw() { return *machine->CurrentClaw(); }
    void SetCameraYaw(float yaw) { controls->cameraPivot->SetLocalEulerAngles({0, yaw, 0}); }

    void Step() { engine.RunFrame(kStep); }
    void Run(double seconds) {
        const int steps = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < steps; ++i) Step();
    }
    // Steps until the condition holds; false when it did not within the time.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
        const int steps = static_cast<int>(maxSeconds / kStep + 0.5);
        for (int i = 0; i < steps; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // Starts the routine in the fixed phase and steps until it has ended.
    RoutineHandle RunRoutine(Routine&& routine, double maxSeconds) {
        RoutineHandle h = Routines::Start(std::move(routine), Phase::Fixed);
        EXPECT_TRUE(RunUntil([&] { return !h.IsRunning(); }, maxSeconds)) << "the routine did not end";
        return h;
    }

    // Puts the carriage over a world point (x, z), as the joystick would have.
    void MoveCarriageTo(float x, float z) {
        Vector3 box = machine->clawBoxT->position();
        machine->clawBoxT->SetPosition({x, box.y, box.z});
        Vector3 mover = machine->clawMoverT->position();
        machine->clawMoverT->SetPosition({mover.x, mover.y, z});
        Run(1.0);  // the claw swings to rest under the rope
    }

    Engine engine{EngineOptions{NAB_FIXTURES_DIR "/machine", "", true}};
    GameManager* gm = nullptr;
    ControlManager* controls = nullptr;
    UiManager* ui = nullptr;
    MissionHud* hud = nullptr;
    FxManager* fx = nullptr;
    SubPopupMaker* popup = nullptr;
    GameObject* container = nullptr;
    ClawMachine* machine = nullptr;
    RoutineHandle setupRoutine;
};

// The sound player with its sources on a silent device, and one pooled prize.
struct SoundScene : MachineScene {
    SoundScene() {
        GameObject* soundObject = GameObject::Create("Sound");
        sfx = GameObject::Create("Sfx", soundObject)->AddComponent<AudioSource>();
        loop = GameObject::Create("Loop", soundObject)->AddComponent<AudioSource>();
        music = GameObject::Create("Music", soundObject)->AddComponent<AudioSource>();
        sound = soundObject->AddComponent<SoundManager>();
        for (int i = 0; i < 37; ++i)
            sound->clips.push_back(AudioClip::FromPcm("clip" + std::to_string(i), 1, 48000, std::vector<float>(4800, 0.1f)));
        sound->sfxSource = sfx;
        sound->loopSource = loop;
        sound->musicSource = music;
        SoundManager::collisionMuted = false;
        EnterPlay();
        machine->BuildPrizePools(false);
        prize = machine->prizes[0].prizesPool[0].prize->GetComponent<PrizeCollisionSound>();
        engine.RunFrame(kStep);
        Null().ClearHistory();
    }
    NullAudioDevice& Null() { return *AudioSystem::Of(*sfx)->nullDevice(); }
    std::vector<std::string> Played() {
        engine.RunFrame(kStep);
        std::vector<std::string> out;
        for (auto& r : Null().History()) out.push_back(r.clip);
        Null().ClearHistory();
        return out;
    }
    AudioSource *sfx = nullptr, *loop = nullptr, *music = nullptr;
    SoundManager* sound = nullptr;
    PrizeCollisionSound* prize = nullptr;
};

}  // namespace Nabtopia::Game::Testing
