#pragma once
// The game's own scene loaded headless with the interface shell built for a player
// state, as start-up leaves it: every test of the shell runs on the real elements.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/app/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Screen.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {

class ShellScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // With a data folder the game saves there; without one nothing is written.
    explicit ShellScene(std::string dataDir = {})
        : engine(Platform::EngineOptions{NAB_ASSETS_DIR, std::move(dataDir), true}) {
        Platform::Log::SetQuiet(true);
        Platform::Log::SetCapture(true);
        Platform::Screen::SetResolution(720, 1280, false);
        Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
        RegisterGameTypes(Platform::TypeRegistry::Global());
        engine.LoadScene("scenes/Main");
        gm = GameManager::Instance();
        // The tests build the shell themselves (Initialize), in place of the start-up.
        gm->runStartup = false;
        ui = UiManager::Instance();
        sound = SoundManager::Instance();
    }
    ~ShellScene() override {
        Platform::Log::SetCapture(false);
        Platform::Log::SetQuiet(false);
    }

    // A player with one entry per machine, then the shell's set-up as start-up runs it.
    void Initialize(int machine = 0, int language = 1) {
        gm->user.myMachineData.assign(gm->machines.size(), SaveMachineData{});
        gm->user.currMachineId = machine;
        gm->user.language = language;
        gm->user.tutorial = gm->user.control02Tutorial = gm->user.prizeShopTutorial = gm->user.exchangeCoinTutorial = true;
        ui->InitializeUi();
    }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    Platform::NullAudioDevice& Null() { return *Platform::AudioSystem::Of(*sound->sfxSource)->nullDevice(); }
    // Clips started since the last call.
    std::vector<std::string> Played() {
        engine.RunFrame(kFrame);
        std::vector<std::string> out;
        for (const auto& p : Null().History()) out.push_back(p.clip);
        Null().ClearHistory();
        return out;
    }

    Platform::Engine engine;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
    SoundManager* sound = nullptr;
};

}  // namespace Nabtopia::Game::Testing
