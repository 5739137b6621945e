/*
 * Drives the sound player by number and by switch, then checks what reached the null audio device.
 * Each fixture test starts with three machines' music, 37 clips and both switches on, and
 * requested sounds are read back from the device history after one more engine frame. The player
 * takes its switches and current machine from the game manager's user and reports changed settings
 * through two flags on the UI manager, so the tests set the one and read the other.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

// Builds a mono clip in memory at 48000 samples a second, so 2.0 seconds gives 96000 samples. The
// name matters most, because the tests tell clips apart by it.
AudioClipRef Tone(const std::string& name, double seconds = 0.5) {
    std::vector<float> pcm(static_cast<size_t>(seconds * 48000), 0.1f);
    return AudioClip::FromPcm(name, 1, 48000, std::move(pcm));
}

// A game manager with three machines' music, a UI manager and the sound player with
// its three sources, as the scene sets them up.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        GameObject* gmObject = GameObject::Create("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        for (int m = 0; m < 3; ++m) {
            ClawMachineInfo info;
            info.bgm = Tone("bgm" + std::to_string(m), 2.0);
            gm->machines.push_back(info);
        }
        gm->user.music = true;
        gm->user.sounds = true;
        ui = GameObject::Create("Ui")->AddComponent<UiManager>();

        GameObject* soundObject = GameObject::Create("Sound");
        sfx = GameObject::Create("Sfx", soundObject)->AddComponent<AudioSource>();
        loop = GameObject::Create("Loop", soundObject)->AddComponent<AudioSource>();
        loop->loop = true;
        music = GameObject::Create("Music", soundObject)->AddComponent<AudioSource>();
        music->loop = true;
        // The component is created first and given its clips and sources afterwards, so they have
        // to be in place before the frame below runs.
        sound = soundObject->AddComponent<SoundManager>();
        for (int i = 0; i < 37; ++i) sound->clips.push_back(Tone("clip" + std::to_string(i), 0.2));
        sound->sfxSource = sfx;
        sound->loopSource = loop;
        sound->musicSource = music;
        // One frame lets the new objects settle. Clearing the history afterwards means a test sees
        // only the sounds it asked for.
        engine.RunFrame(1.0 / 60);
        Null().ClearHistory();
    }
    void TearDown() override { Log::SetQuiet(false); }

    // Reaches the device through the effects source, so it can be called only once SetUp has
    // created that source.
    NullAudioDevice& Null() { return *AudioSystem::Of(*sfx)->nullDevice(); }
    // Runs a frame before reading, so that requests made since the last one are in the history.
    // Records pile up until ClearHistory, so a second call also returns what the first one did.
    std::vector<PlayRecord> Played() {
        engine.RunFrame(1.0 / 60);
        return Null().History();
    }

    // Constructed with the fixture, before SetUp creates objects without naming an engine. The
    // pointers below don't own what they point to.
    Engine engine;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
    SoundManager* sound = nullptr;
    AudioSource *sfx = nullptr, *loop = nullptr, *music = nullptr;
};

TEST(SoundNumbers, MapOneShotAndLoopNumbersToClips) {
    struct Case {
        int number, oneShot, looping;
    };
    // Clip 0 is the fallback both ways. 8, 29 and 33 exist only as loops, so as one-shots they
    // give 0; 5 is only a one-shot, so as a loop it gives 0; 18 is valid as both. 36 is the last
    // number, and 37 and -1 fall outside on either side.
    for (Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{5, 5, 0}, Case{8, 0, 8}, Case{18, 18, 18}, Case{29, 0, 29},
                   Case{33, 0, 33}, Case{36, 36, 0}, Case{37, 0, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(SoundManager::OneShotClip(c.number), c.oneShot) << c.number;
        EXPECT_EQ(SoundManager::LoopClip(c.number), c.looping) << c.number;
    }
}

TEST_F(SoundManagerTest, CreationAddsAListenerAndStoresTheInstance) {
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_NE(sound->gameObject().GetComponent<AudioListener>(), nullptr);
}

TEST_F(SoundManagerTest, OneShotsPlayTheMappedClipOnce) {
    for (auto [number, clip] : std::vector<std::pair<int, std::string>>{{0, "clip0"}, {37, "clip0"}, {-1, "clip0"},
                                                                        {8, "clip0"}, {29, "clip0"}, {33, "clip0"},
                                                                        {18, "clip18"}, {19, "clip19"}}) {
        // Without this the second pass would find two records and fail the count of one.
        Null().ClearHistory();
        sound->PlaySfx(number);
        auto played = Played();
        ASSERT_EQ(played.size(), 1u) << number;
        EXPECT_EQ(played[0].clip, clip) << number;
        EXPECT_TRUE(played[0].oneShot);
        EXPECT_FALSE(played[0].loop);
    }
}

TEST_F(SoundManagerTest, LoopingEffectsReplaceEachOtherAndStop) {
    sound->PlayLoopSfx(8);
    EXPECT_TRUE(sound->loopPlaying);
    EXPECT_EQ(loop->clip->Name(), "clip8");
    EXPECT_TRUE(loop->isPlaying());
    sound->PlayLoopSfx(5);  // not a looping number: the click, looping
    EXPECT_EQ(loop->clip->Name(), "clip0");
    auto played = Played();
    // Two loops were requested before this frame, so only the last record is checked, not how many
    // there are.
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(played.back().loop);
    sound->StopLoopSfx();
    EXPECT_FALSE(sound->loopPlaying);
    EXPECT_EQ(loop->clip, nullptr);
    EXPECT_FALSE(loop->isPlaying());
}

TEST_F(SoundManagerTest, SoundsOffSilencesOneShotsAndLoopsButNotDirectClips) {
    gm->user.sounds = false;
    sound->PlaySfx(4);
    sound->PlayLoopSfx(18);
    EXPECT_FALSE(sound->loopPlaying);
    EXPECT_TRUE(Played().empty());
    // PlayClip doesn't consult the sounds switch, unlike the two calls above.
    sound->PlayClip(25);  // with sounds still off
    auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "clip25");
    sound->PlayClip(99);  // beyond the table: nothing, no crash
}

// Without a game manager there is no player to ask: nothing plays and nothing crashes.
TEST_F(SoundManagerTest, WithoutAGameManagerEverythingCountsAsOff) {
    Destroy(&gm->gameObject());
    // The frame lets the destruction take effect before the accessor is checked. From here on gm
    // must not be used.
    engine.RunFrame(1.0 / 60);
    ASSERT_EQ(GameManager::Instance(), nullptr);
    sound->PlaySfx(3);
    sound->PlayLoopSfx(8);
    sound->ApplySettings(true);
    sound->SetAudioOption(1, true);
    sound->FadeBgmTo(nullptr);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundManagerTest, ApplySettingsFollowsTheSwitches) {
    gm->user.currMachineId = 2;
    gm->user.music = false;
    gm->user.sounds = true;
    sound->ApplySettings(true);
    EXPECT_FALSE(music->enabled());
    EXPECT_TRUE(sfx->enabled());
    EXPECT_FALSE(sound->musicSnapshot);
    gm->user.music = true;
    // Machine 2 is current, so the source is enabled and given bgm2.
    sound->ApplySettings(false);
    EXPECT_TRUE(music->enabled());
    EXPECT_EQ(music->clip->Name(), "bgm2");
    EXPECT_FALSE(music->isPlaying());  // playNow false: only the clip is taken
    sound->ApplySettings(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, TogglingASwitchBackClearsTheSaveFlags) {
    // Records both switches as on, the snapshot later changes are compared with. Music off differs
    // from it and raises both flags; music on matches it again and lowers them.
    sound->ApplySettings(false);
    sound->SetAudioOption(0, false);
    EXPECT_TRUE(ui->saveOnClose);
    EXPECT_TRUE(ui->soundSettingsChanged);
    EXPECT_FALSE(music->enabled());
    sound->SetAudioOption(0, true);
    EXPECT_FALSE(ui->saveOnClose);
    EXPECT_FALSE(ui->soundSettingsChanged);
    EXPECT_TRUE(music->isPlaying());

    sound->SetAudioOption(1, false);
    EXPECT_FALSE(sfx->enabled());
    EXPECT_FALSE(loop->enabled());
    EXPECT_TRUE(ui->saveOnClose);
    // Takes the current state, sounds off, as the new snapshot, so switching sounds back on below
    // counts as a change.
    sound->SyncFlags();
    EXPECT_FALSE(ui->soundSettingsChanged);
    EXPECT_FALSE(sound->soundsSnapshot);
    sound->SetAudioOption(1, true);
    EXPECT_TRUE(ui->saveOnClose);  // now it differs from the new snapshot
}

TEST_F(SoundManagerTest, MachineSwitchWithMusicOffKeepsTheOldClipUntilMusicIsOn) {
    sound->ApplySettings(false);
    sound->PlayMachineBgm();
    EXPECT_EQ(music->clip->Name(), "bgm0");
    sound->SetAudioOption(0, false);
    gm->user.currMachineId = 1;
    sound->FadeBgmTo(gm->machines[1].bgm);
    // Longer than the whole fade takes in the fade test, so a clip that is still bgm0 was not
    // merely waiting for its turn.
    engine.RunFor(0.5);
    EXPECT_EQ(music->clip->Name(), "bgm0");
    sound->SetAudioOption(0, true);
    EXPECT_EQ(music->clip->Name(), "bgm1");
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, FadeSwitchesTheClipAtTheBottomAndRestoresTheVolume) {
    sound->ApplySettings(false);
    sound->PlayMachineBgm();
    sound->FadeBgmTo(gm->machines[2].bgm);
    // At 0.08 seconds the volume is falling but the old clip is still on. By 0.28 in total the
    // swap and the rise back to full volume must both be over, so a change to the fade time has to
    // fit these two points.
    engine.RunFor(0.08);
    EXPECT_LT(music->volume, 1.0f);
    EXPECT_EQ(music->clip->Name(), "bgm0");
    engine.RunFor(0.2);
    EXPECT_EQ(music->clip->Name(), "bgm2");
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace Nabtopia::Game
