// The start-up routine, pausing and the quit request.

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "controls/ControlManager.h"
#include "core/AdMobManager.h"
#include "core/FreeRewardTimer.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/UserValidation.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuitRequest.h"
#include "platform/Resources.h"
#include "platform/render/Screen.h"
#include "ui/Intro.h"
#include "ui/RewardedVideoCard.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

void SetInterfaceInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}

// The intro of the shell, when the scene has one.
Intro* FindIntro() {
    UiManager* ui = UiManager::Instance();
    return ui && ui->intro ? ui->intro->GetComponent<Intro>() : nullptr;
}

// Seconds since this process began (Linux: its start in clock ticks since boot), for the
// log's start-up figure; negative when it cannot be told.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // Fields from the state (3rd) on; the start time is the 22nd.
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return -1;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0) return -1;
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(startTicks) / ticks;
}

}  // namespace

float GameManager::CameraDistanceForAspect(int machine, float aspect, float configured) {
    // Taller phones than 16:9 by a margin need the camera closer to fill the screen.
    if (!(aspect > 1.85f)) return configured;
    switch (machine) {
        case 0: return -2.57f;
        case 1: return -1.96f;
        case 2: return -2.0f;
        default: return configured;
    }
}

const char* GameManager::SkySuffixForHour(int hour) { return hour > 18 || hour < 7 ? "_02" : "_01"; }

void GameManager::ValidateLoadedUser() {
    std::vector<MachineTables> tables;
    for (const ClawMachineInfo& info : machines) {
        MachineTables t;
        if (const ClawMachine* m = info.clawMachine.get()) {
            t.prizes = m->prizes.size();
            t.claws = m->claws.size();
            t.clawBoxes = m->clawBoxes.size();
            t.colors = m->colors.size();
        }
        tables.push_back(t);
    }
    for (const std::string& repaired : ValidateUser(user, tables))
        Log::Warning("the save held a value out of range, repaired: ", repaired);
}

void GameManager::ShowSaveProblem() {
    std::string message(SaveUnreadableMessage());
    if (!keptDamagedSave.empty()) message += "\n" + keptDamagedSave;
    Log::Error("told the player: ", message);
}

void GameManager::Start() {
    if (!runStartup) return;
    // The desktop's videos are the game's own card.
    RewardedVideoCard::Register();
    Routines::Start(StartupRoutine(), Phase::Frame, *this, "startup");
}

void GameManager::OnApplicationPause(bool pause) {
    // The start-up begins the timer itself at its end.
    if (starting) return;
    if (pause) {
        paused = true;
        if (FreeRewardTimer* timer = freeRewardTimer.get()) timer->StopTimer();
        return;
    }
    if (!paused) return;
    paused = false;
    if (FreeRewardTimer* timer = freeRewardTimer.get()) timer->StartTimer();
}

Routine GameManager::StartupRoutine() {
    // 0. The title while the machines are built; the player cannot act until the end.
    starting = true;
    SetInterfaceInput(false);
    if (Intro* intro = FindIntro()) co_await WaitUntilDone(Routines::Start(intro->PlayTitleRoutine(), Phase::Frame, *intro));

    // 1-2. Every machine from its template, each with its skies by the hour.
    SignIn();
    GameObject* container = GameObject::Create("ClawMachineContaner");
    GameObject* preview = GameObject::Create("PreviewModelsContaner", container);
    previewContainer = preview;
    skyManager = SkyLighting::Instance();
    const float aspect = Screen::aspect();
    const std::string suffix = SkySuffixForHour(LocalNow().hour);
    for (size_t i = 0; i < machines.size(); ++i) {
        ClawMachineInfo& info = machines[i];
        if (!info.prefab) {
            Log::Error("machine ", i, " has no template; it is left out");
            continue;
        }
        GameObject* made = Instantiate(*info.prefab, container);
        made->transform().SetLocalPosition(Vector3::Zero());
        ClawMachine* machine = made->GetComponentInChildren<ClawMachine>();
        if (!machine) {
            Log::Error("the template of machine ", i, " has no claw machine");
            made->SetActive(false);
            continue;
        }
        const int index = static_cast<int>(i);
        machine->cameraDistance = CameraDistanceForAspect(index, aspect, machine->cameraDistance);
        machine->machineInfo.machineId = index;
        info.prefab = nullptr;
        info.clawMachine = machine;
        co_await WaitUntilDone(Routines::Start(machine->SetupRoutine(), Phase::Fixed, *machine));

        machine->ShowRope(0);
        const std::string skyPath = "Prefabs/Sky/Sky_0" + std::to_string(i + 1) + suffix;
        if (const GameObject* skyTemplate = Resources::Load(skyPath); skyTemplate && skyManager) {
            GameObject* sky = Instantiate(*skyTemplate, &skyManager->gameObject());
            sky->transform().SetLocalPosition(Vector3::Zero());
            info.sky = sky->GetComponent<Sky>();
        } else {
            Log::Error("the sky \"", skyPath, "\" cannot be made");
        }
        machine->SetEnabled(false);
        machine->gameObject().SetActive(false);
    }
    co_await WaitUntilDone(Routines::Start(LoadUserRoutine(), Phase::Fixed, *this));
    // Nothing may index with a loaded value before it is in range.
    ValidateLoadedUser();

    // 3.
    co_await NextStep();

    // 4. The player state into the machines and the interface.
    if (user.secondPlay) UpgradeMachineData();
    if (adManager) adManager->InitInterstitial();
    if (!user.secondPlay) ApplyFirstPlayDefaults();
    ApplyStartingPrizeUnlocks();
    // Defaults and upgrades add entries: those are checked too.
    ValidateLoadedUser();
    if (FreeRewardTimer* timer = freeRewardTimer.get()) timer->StartTimer();
    ApplyMachineData();
    RestorePrizes();
    previewLanguage = user.language;
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplySettings(false);

    const int current = user.currMachineId;
    if (current >= 0 && current < static_cast<int>(machines.size())) {
        ClawMachineInfo& info = machines[static_cast<size_t>(current)];
        if (skyManager) {
            if (info.sky) skyManager->SetSky(info.sky.get());
            skyManager->SetEnabled(true);
        }
        currentMachine = info.clawMachine;
        if (ClawMachine* machine = currentMachine.get()) {
            if (machine->rootT) machine->rootT->SetPosition(Vector3::Zero());
            machine->gameObject().SetActive(true);
        }
        shownMachineId = current;
    }
    if (UiManager* ui = UiManager::Instance()) {
        ui->InitializeUi();
        ui->SetMachineIndexInstant(current);
    }
    if (Intro* intro = FindIntro()) co_await WaitUntilDone(Routines::Start(intro->PlayIntroRoutine(), Phase::Fixed, *intro));

    // 5.
    co_await WaitForSeconds(0.2f);

    // 6-8. The machine's music; on a first play the welcome reward, then the first save.
    if (user.music)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayMachineBgm();
    if (!keptDamagedSave.empty() || saveUnreadable) ShowSaveProblem();
    if (user.secondPlay) {
        co_await WaitForSeconds(0.15f);
    } else {
        SubPopupMaker* popup = SubPopupMaker::Instance();
        if (popup) popup->Show(8);
        Log::Info("the welcome reward takes input ", SecondsSinceProcessStart(), " s after the process started");
        if (UiManager* ui = UiManager::Instance()) ui->SetCoinHighlight(1);
        while (popup && SubPopupMaker::Instance() == popup && popup->IsOpen()) co_await WaitForSeconds(0.1f);
        // A failed write is in the log; the start-up goes on to the lobby regardless.
        co_await WaitUntilDone(Routines::Start(SaveUserRoutine(false, 0), Phase::Fixed, *this));
        co_await WaitForSeconds(0.15f);
    }

    // 9-10. The lobby.
    if (ControlManager* controls = ControlManager::Instance()) controls->SetControlMode(ControlManager::ControlMode::Lobby);
    co_await NextStep();
    SetInterfaceInput(true);
    starting = false;
    Log::Info("the lobby takes input ", SecondsSinceProcessStart(), " s after the process started");
    // From here a close of the window saves first; before, nothing the player did could
    // be lost and a save would record a start-up half done.
    if (Engine* engine = Engine::Current()) {
        QuitRequest& quit = QuitRequest::Of(*engine);
        quit.SetHandler([this] { SaveAndQuit(); });
        quit.SetSaveLoaded(true);
    }
}

}  // namespace Nabtopia::Game
