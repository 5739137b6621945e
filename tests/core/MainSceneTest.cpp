// The game's own scene file, loaded headless as the game loads it: the game manager and
// the sound player must come up with every machine template and clip they name, wired
// to sources that play, with an economy the catalogue can live with, and a lit lobby.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/SoundManager.h"
#include "controls/ControlManager.h"
#include "localization/LocalizeTextManager.h"
#include "localization/TextTables.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/app/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SkyLighting.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

constexpr double kFrame = 1.0 / 60.0;

class MainSceneTest : public ::testing::Test {
protected:
    MainSceneTest() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        RegisterPlatformTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
        engine.LoadScene("scenes/Main");
        gm = GameManager::Instance();
        sound = SoundManager::Instance();
    }
    ~MainSceneTest() override {
        Log::SetCapture(false);
        Log::SetQuiet(false);
    }

    static const ClawMachine* MachineOf(const ClawMachineInfo& info) {
        return info.prefab ? info.prefab->GetComponent<ClawMachine>() : nullptr;
    }
    NullAudioDevice& Null() { return *AudioSystem::Of(*sound->sfxSource)->nullDevice(); }

    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    SoundManager* sound = nullptr;
};

// Every manager the game reaches through its accessor is in the scene and stored at
// creation (the interface shell's and the effect pools' managers join with their objects).
TEST_F(MainSceneTest, EveryManagerIsFoundThroughItsAccessor) {
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    EXPECT_NE(ControlManager::Instance(), nullptr);
    ASSERT_NE(LocalizeTextManager::Instance(), nullptr);
    EXPECT_EQ(LocalizeTextManager::Instance()->popupMessages(1, gm->user.language), "Insufficient coins.");
}

TEST_F(MainSceneTest, TheGameManagerHoldsOneMachineTemplatePerCabinetInOrder) {
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(&gm->gameObject(), engine.Find("GameManager"));
    ASSERT_EQ(gm->machines.size(), 3u);
    std::set<const AudioClip*> music;
    for (size_t i = 0; i < gm->machines.size(); ++i) {
        const ClawMachineInfo& info = gm->machines[i];
        const ClawMachine* machine = MachineOf(info);
        ASSERT_NE(machine, nullptr) << "entry " << i << " names no cabinet template";
        // Entry i is machine i: the save entries and the music are indexed the same way.
        EXPECT_EQ(machine->machineInfo.machineId, static_cast<int>(i));
        EXPECT_FALSE(machine->prizes.empty()) << i;
        EXPECT_FALSE(machine->claws.empty()) << i;
        // Templates stay templates until the start-up builds the machines.
        EXPECT_EQ(info.prefab->engine(), nullptr) << i;
        EXPECT_FALSE(info.clawMachine) << i;
        ASSERT_TRUE(info.bgm) << "machine " << i << " has no music";
        EXPECT_GT(info.bgm->Length(), 5.0) << info.bgm->Name();
        music.insert(info.bgm.get());
    }
    EXPECT_EQ(music.size(), 3u) << "every cabinet has its own music";
}

TEST_F(MainSceneTest, AwakeTookTheMainCameraAndTheRates) {
    ASSERT_NE(gm, nullptr);
    // The manager wakes after the camera rig, so the camera is there to be taken.
    ASSERT_TRUE(gm->mainCamera);
    EXPECT_EQ(&gm->mainCamera->gameObject(), engine.Find("CameraRig/Pivot/Main Camera"));
    ASSERT_GT(gm->physicsRate, 0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / static_cast<float>(gm->physicsRate));
    EXPECT_EQ(Time::targetFrameRate(), gm->frameRate);
    EXPECT_GE(gm->frameRate, gm->physicsRate);
}

TEST_F(MainSceneTest, TheStartingPlayerAndTheEconomyFitTheCatalogue) {
    ASSERT_NE(gm, nullptr);
    const User& u = gm->user;
    const GameStatus& s = gm->gameStatus;
    EXPECT_TRUE(u.music);
    EXPECT_TRUE(u.sounds);
    EXPECT_FALSE(u.secondPlay);
    EXPECT_TRUE(u.myMachineData.empty());  // built from the machines on a first play
    EXPECT_TRUE(u.saveLastTime.empty());
    EXPECT_TRUE(u.freeRewardLastTime.empty());
    EXPECT_EQ(u.currMachineId, 0);
    for (int price : {s.grabCoin, s.respinCoin, s.respawnCoin}) EXPECT_GT(price, 0);
    EXPECT_GT(s.firstRewardCoin, 0);
    EXPECT_GT(s.viewAdsRewardCoin, 0);
    EXPECT_GT(s.rewardCoolDownSecond, 0);
    EXPECT_GE(u.coin, s.grabCoin) << "a new player cannot afford a single grab";
    EXPECT_LE(u.coin + s.firstRewardCoin, 99999);
    // The dialogs that pay say how much in every language: the settings pay that.
    const struct {
        size_t message;
        int pays;
    } amounts[] = {{5, s.firstRewardCoin}, {25, s.viewAdsRewardCoin}};
    for (const auto& a : amounts)
        for (std::string_view text : TextTables::popupMessages[a.message]) {
            const size_t from = text.find_first_of("0123456789");
            ASSERT_NE(from, std::string_view::npos) << text;
            const size_t to = text.find_first_not_of("0123456789", from);
            EXPECT_EQ(text.substr(from, to - from), std::to_string(a.pays)) << text;
        }

    // Every item for sale costs several grabs, and a new player cannot buy everything.
    int cheapest = INT_MAX, dearest = 0;
    for (const ClawMachineInfo& info : gm->machines) {
        const ClawMachine* m = MachineOf(info);
        ASSERT_NE(m, nullptr);
        auto note = [&](int price, bool unlocked) {
            if (unlocked || price <= 0) return;
            cheapest = std::min(cheapest, price);
            dearest = std::max(dearest, price);
        };
        for (const Prize& p : m->prizes) note(p.price, p.unlock);
        for (const Claws& c : m->claws) note(c.propInfo.price, c.propInfo.unlock);
        for (const ClawBox& b : m->clawBoxes) note(b.propInfo.price, b.propInfo.unlock);
        for (const Mcolor& c : m->colors) note(c.propInfo.price, c.propInfo.unlock);
    }
    ASSERT_GT(dearest, 0);
    EXPECT_GE(cheapest, 5 * s.grabCoin);
    EXPECT_LT(u.coin + s.firstRewardCoin, dearest);
}

TEST_F(MainSceneTest, TheSoundPlayerHasEveryClipAndItsThreeSources) {
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(&sound->gameObject(), engine.Find("GameManager/Sound"));
    ASSERT_GE(sound->clips.size(), 37u);
    std::set<const AudioClip*> distinct;
    for (size_t i = 0; i < sound->clips.size(); ++i) {
        ASSERT_TRUE(sound->clips[i]) << "clip " << i;
        EXPECT_GT(sound->clips[i]->Frames(), 0) << sound->clips[i]->Name();
        distinct.insert(sound->clips[i].get());
    }
    EXPECT_EQ(distinct.size(), sound->clips.size()) << "a clip is listed twice";

    ASSERT_TRUE(sound->sfxSource);
    ASSERT_TRUE(sound->loopSource);
    ASSERT_TRUE(sound->musicSource);
    std::set<const AudioSource*> sources{sound->sfxSource.get(), sound->loopSource.get(), sound->musicSource.get()};
    EXPECT_EQ(sources.size(), 3u);
    EXPECT_TRUE(sound->loopSource->loop);
    EXPECT_TRUE(sound->musicSource->loop);
    for (const AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
}

TEST_F(MainSceneTest, EffectsAndMusicPlayThroughTheScenesSources) {
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(sound->clips.size(), 37u);
    engine.RunFrame(kFrame);
    Null().ClearHistory();

    sound->PlaySfx(19);
    sound->PlayLoopSfx(29);
    gm->user.currMachineId = 1;
    sound->ApplySettings(true);
    engine.RunFrame(kFrame);

    auto played = [&](const AudioClipRef& clip) {
        for (const PlayRecord& r : Null().History())
            if (r.clip == clip->Name()) return r;
        ADD_FAILURE() << clip->Name() << " did not play";
        return PlayRecord{};
    };
    PlayRecord oneShot = played(sound->clips[19]);
    EXPECT_TRUE(oneShot.oneShot);
    EXPECT_FALSE(oneShot.loop);
    EXPECT_TRUE(played(sound->clips[29]).loop);
    EXPECT_TRUE(played(gm->machines[1].bgm).loop);
    EXPECT_TRUE(sound->musicSource->isPlaying());
}

TEST_F(MainSceneTest, TheLobbyHasASunAndASkyAndRunsWithoutErrors) {
    RenderScene& scene = engine.Module<RenderScene>();
    const auto& lights = scene.lights();
    auto sun = std::find_if(lights.begin(), lights.end(),
                            [](const Light* l) { return l->lightType == LightType::Directional && l->intensity > 0; });
    ASSERT_NE(sun, lights.end());
    // Shining down onto the cabinets, not up from below the floor.
    EXPECT_LT((*sun)->transform().forward().y, -0.3f);

    SkyLighting* sky = SkyLighting::Instance();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->sky);
    engine.RunFor(2.0, kFrame);
    EXPECT_TRUE(scene.sky.visible);
    EXPECT_GT(scene.sky.ambientSky.r + scene.sky.ambientSky.g + scene.sky.ambientSky.b, 0.3f);

    EXPECT_EQ(Log::Captured().find("error:"), std::string::npos) << Log::Captured();
}

}  // namespace
}  // namespace Nabtopia::Game
