#pragma once
// The start of every headless game scene in the tests and benchmarks: the types that data
// files name, the game manager, the shell start-up leaves around a cabinet, and a cabinet
// placed from its template. No test framework here, so benchmarks build the same scenes.

#include <string>

#include "controls/ControlManager.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/Engine.h"
#include "platform/app/PlatformTypes.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {

// Once per program; registering a type again would only replace it with itself.
inline void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
    RegisterGameTypes(Platform::TypeRegistry::Global());
}

// The game manager on its own object. `configure` runs while the object is still inactive,
// so the manager's start-up already sees the values it sets.
template <class Configure>
GameManager* CreateGameManager(Configure&& configure) {
    Platform::GameObject* object = Platform::GameObject::Create("GameManager");
    object->SetActive(false);
    GameManager* gm = object->AddComponent<GameManager>();
    configure(*gm);
    object->SetActive(true);
    return gm;
}

// What start-up leaves around a cabinet that the machine calls into.
struct MachineShell {
    ControlManager* controls = nullptr;
    UiManager* ui = nullptr;
    MissionHud* hud = nullptr;
    FxManager* fx = nullptr;
};

// The preview container, the camera rig (the pivot that swipes turn, the main camera below
// it) with its control manager, the interface manager with its mission HUD, the effects.
inline MachineShell CreateMachineShell(GameManager& gm) {
    using Platform::GameObject;
    MachineShell shell;
    gm.previewContainer = GameObject::Create("PreviewModelsContaner");
    GameObject* rig = GameObject::Create("CameraRig");
    rig->SetActive(false);
    GameObject* pivot = GameObject::Create("Pivot", rig);
    GameObject::Create("Main Camera", pivot)->SetTag("MainCamera");
    shell.controls = rig->AddComponent<ControlManager>();
    rig->SetActive(true);
    shell.ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
    shell.hud = GameObject::Create("MissionHudRoot")->AddComponent<MissionHud>();
    shell.ui->missionHud = shell.hud;
    shell.fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
    return shell;
}

// A cabinet instantiated from its template inside a fresh machine container.
inline ClawMachine* PlaceCabinet(Platform::Engine& engine, const std::string& templatePath, int machineId,
                                 unsigned seed) {
    using namespace Platform;
    const GameObject& tpl = engine.resources().RequireTemplate(templatePath);
    GameObject* container = GameObject::Create("ClawMachineContaner");
    GameObject* cabinet = Instantiate(tpl, Vector3::Zero(), Quaternion::Identity(), container);
    ClawMachine* machine = cabinet->GetComponent<ClawMachine>();
    machine->machineInfo.machineId = machineId;
    machine->random.seed(seed);
    return machine;
}

// The state entering a cabinet for play leaves behind: the play screen, the machine's
// collider and controls on, the rope shown and the equipped claw hung on it.
inline void EnterCabinet(GameManager& gm, ClawMachine& machine) {
    gm.gameScreen = 2;
    gm.playState = 1;
    machine.machineCollider->SetActive(true);
    machine.SetEnabled(true);
    machine.ShowRope(1);
    machine.AttachClaw(machine.machineInfo.currentClawid);
}

}  // namespace Nabtopia::Game::Testing
