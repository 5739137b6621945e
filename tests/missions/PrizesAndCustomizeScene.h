#pragma once
// The game's own scene with its three cabinets built and set up as start-up leaves them,
// a player with one entry per machine and a data folder, then the interface shell built:
// the prize shop and the customize page run on their real templates and tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/SaveFile.h"
#include "core/SoundManager.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "missions/Customize.h"
#include "missions/Prizes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Routine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/render/Screen.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {

inline std::string FreshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("nabtopia-shop-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class PrizesAndCustomizeScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    PrizesAndCustomizeScene() {
        Platform::Log::SetQuiet(true);
        Platform::Screen::SetResolution(720, 1280, false);
        Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
        RegisterGameTypes(Platform::TypeRegistry::Global());
        engine.LoadScene("scenes/Main");
        gm = GameManager::Instance();
        // The tests build the cabinets and the shell themselves, in place of the start-up.
        gm->runStartup = false;
        ui = UiManager::Instance();
    }
    ~PrizesAndCustomizeScene() override { Platform::Log::SetQuiet(false); }

    // Cabinets first (the shell sizes its lists by their tables), then the player, then
    // the shell. `prepare` may change the tables before anything reads them.
    template <class Prepare>
    void Build(int machine, int coin, Prepare&& prepare) {
        using namespace Platform;
        for (size_t i = 0; i < gm->machines.size(); ++i) {
            ClawMachineInfo& info = gm->machines[i];
            GameObject* cabinet = Instantiate(*info.prefab, Vector3{static_cast<float>(i) * 5, 0, 0}, Quaternion::Identity());
            ClawMachine* m = cabinet->GetComponent<ClawMachine>();
            m->machineInfo.machineId = static_cast<int>(i);
            info.clawMachine = m;
            RoutineHandle h = Routines::Start(m->SetupRoutine(), Phase::Fixed);
            for (int k = 0; k < 200 && h.IsRunning(); ++k) engine.RunFrame(kFrame);
        }
        prepare();
        gm->user.myMachineData.clear();
        for (size_t i = 0; i < gm->machines.size(); ++i) gm->CreateMachineData(static_cast<int>(i));
        gm->user.currMachineId = machine;
        gm->currentMachine = gm->machines[static_cast<size_t>(machine)].clawMachine;
        gm->user.coin = coin;
        gm->user.language = 1;
        gm->user.tutorial = gm->user.control02Tutorial = gm->user.prizeShopTutorial = gm->user.exchangeCoinTutorial = true;
        ui->InitializeUi();
        Run(0.1);
    }
    void Build(int machine = 0, int coin = 1000) {
        Build(machine, coin, [] {});
    }

    ClawMachine& Machine(int m) { return *gm->machines[static_cast<size_t>(m)].clawMachine; }
    SaveMachineData& Data(int m) { return gm->user.myMachineData[static_cast<size_t>(m)]; }
    SubPopupMaker& Popup() { return *ui->subPopupMaker; }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    // Opens main popup page p as the main menu does.
    void OpenPage(int p) {
        ui->currentPage = p;
        ui->ToggleMainPopup(true);
        Run(0.05);
    }
    void ClosePopup() {
        ui->ToggleMainPopup(false);
        Run(0.05);
    }
    void SwitchMachine(int m) {
        gm->user.currMachineId = m;
        gm->currentMachine = gm->machines[static_cast<size_t>(m)].clawMachine;
    }
    // The player state as the save file holds it now.
    User Saved() const {
        auto bytes = GameManager::ReadAllBytes(SavePathFor(SavePlatform::Desktop, dataDir, "player.dat"));
        if (!bytes) return User{};
        auto user = DecodeUser(*bytes);
        return user ? user.value() : User{};
    }
    bool SaveExists() const { return std::filesystem::exists(SavePathFor(SavePlatform::Desktop, dataDir, "player.dat")); }

    std::string dataDir = FreshDataDir();
    Platform::Engine engine{Platform::EngineOptions{NAB_ASSETS_DIR, dataDir, true}};
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
};

}  // namespace Nabtopia::Game::Testing
