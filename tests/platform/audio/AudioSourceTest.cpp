/*
 * Exercises AudioSource and AudioListener as components inside a running Engine. Most cases use a
 * headless engine, whose null device follows the engine's frames, so running the engine moves
 * playback on by a known time. Results are read from both ends: from the source itself, and from
 * the mixer's voices and play history, matched by clip or by owner. The last group builds its own
 * engines to cover the choice of device and objects that belong to no scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestUtil.h"

namespace Nabtopia::Platform {
namespace {

AudioClipRef Tone(double seconds, std::string name) {
    auto frames = static_cast<int>(seconds * 48000);
    return AudioClip::FromPcm(std::move(name), 1, 48000, Testing::Sine(440.0, 48000, frames, 0.3f));
}

// Shared setup: a headless engine with a temporary assets directory and one object carrying a
// source. Member order matters, since engine is built from dir's path and so must be declared
// after it; dir is then also removed after the engine is gone.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(EngineOptions{dir.path().string(), "", true}) {
        Log::SetQuiet(true);
        // Loading objects from data looks component types up by name, so the audio types are
        // registered first.
        RegisterAudioTypes(TypeRegistry::Global());
        object = GameObject::Create("Speaker");
        source = object->AddComponent<AudioSource>();
        audio = AudioSystem::Of(*source);
    }
    ~AudioSourceTest() override { Log::SetQuiet(false); }

    std::vector<PlayRecord> History() { return audio->nullDevice()->History(); }
    // Finds the first voice playing exactly this clip object, or null. The pointer leads into the
    // voices member, which the next call overwrites, so use it before calling again.
    const VoiceState* VoiceOf(const AudioClipRef& clip) {
        voices = audio->mixer().Voices();
        for (auto& v : voices)
            if (v.clip == clip) return &v;
        return nullptr;
    }

    Testing::TempDir dir;
    Engine engine;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
    AudioSystem* audio = nullptr;
    std::vector<VoiceState> voices;
    AudioClipRef music = Tone(0.5, "music");
    AudioClipRef click = Tone(0.1, "click");
};

TEST_F(AudioSourceTest, HeadlessEngineUsesTheNullDeviceAndRecordsWhatASourcePlays) {
    ASSERT_NE(audio->nullDevice(), nullptr);
    source->clip = music;
    source->loop = true;
    source->volume = 0.6f;
    // Setting the fields starts nothing; Play does.
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    auto h = History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].clip, "music");
    EXPECT_EQ(h[0].owner, source->audioOwner());
    EXPECT_TRUE(h[0].loop);
    EXPECT_FALSE(h[0].oneShot);
    EXPECT_FLOAT_EQ(h[0].volume, 0.6f);
}

TEST_F(AudioSourceTest, PlaybackFollowsTheEngineClock) {
    struct Case {
        bool loop;
        double runFor;
        bool playing;
    };
    // The clip lasts 0.5 s: 0.45 s is just short of its end and 0.55 s just past it. The loop
    // after 1.3 s is at 1.3 - 2 * 0.5 = 0.3 s.
    for (Case c : {Case{false, 0.45, true}, Case{false, 0.55, false}, Case{true, 1.3, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.runFor);
        source->clip = music;
        source->loop = c.loop;
        source->Play();
        engine.RunFor(c.runFor);
        EXPECT_EQ(source->isPlaying(), c.playing);
        if (c.loop) {
            EXPECT_NEAR(source->time(), 0.3, 0.02);  // wrapped twice
        }
        // Ends the looping voice too, so no case leaves sound behind.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, SoundKeepsPlayingWhileGameTimeIsFrozen) {
    engine.time().timeScale = 0.0f;  // a paused game still finishes its click
    source->clip = click;
    source->Play();
    engine.RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    source->clip = music;
    source->Play();
    engine.RunFor(0.2);
    EXPECT_NEAR(source->time(), 0.2, 0.02);
    source->Play();
    // The place is back at 0 straight after Play, before any engine frame has run.
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(audio->mixer().Voices().size(), 1u);  // the first voice is gone, not layered
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutCuttingIt) {
    source->clip = music;
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(click);
    object->AddComponent<AudioSource>()->PlayOneShot(click);  // another source's
    source->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    std::vector<PlayRecord> h;
    // History covers the whole mixer and holds four starts here. Filtering by owner drops the
    // other source's click and leaves music, click and the half-volume click, in the order they
    // were started.
    for (const auto& r : History())
        if (r.owner == source->audioOwner()) h.push_back(r);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_TRUE(h[1].oneShot);
    EXPECT_FALSE(h[1].loop);
    EXPECT_FLOAT_EQ(h[1].volume, 0.5f);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(h[2].volume, 0.25f);
    EXPECT_EQ(source->clip, music);  // a one-shot never replaces the clip
    engine.RunFor(0.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(VoiceOf(click), nullptr);  // the short ones have ended on their own

    source->PlayOneShot(click);
    // Stop ends the source's one-shots along with its clip, so the click just started goes as
    // well.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(audio->mixer().Voices().empty());
}

TEST_F(AudioSourceTest, DisabledSourceIsSilentKeepsClipAndPlaceAndResumesWithoutRestart) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    engine.RunFor(0.2);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // time() still reports the place although isPlaying() is false; the voice is kept paused, not
    // dropped.
    const double held = source->time();
    engine.RunFor(0.5);
    EXPECT_DOUBLE_EQ(source->time(), held);
    EXPECT_EQ(source->clip, music);
    ASSERT_NE(VoiceOf(music), nullptr);
    EXPECT_TRUE(VoiceOf(music)->paused);
    EXPECT_EQ(VoiceOf(click), nullptr);  // one-shots do not wait for the source

    source->Play();  // a disabled source cannot start anything
    source->PlayOneShot(click);
    // The two records are the music and the click from before; calls made while disabled add none.
    EXPECT_EQ(History().size(), 2u);

    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), held);
    EXPECT_EQ(History().size(), 2u);  // resumed, not started again
    engine.RunFor(0.1);
    // About 0.2 s held plus 0.1 s stays below the clip's 0.5 s, so the loop does not wrap and the
    // times can be compared directly.
    EXPECT_NEAR(source->time(), held + 0.1, 0.02);
}

TEST_F(AudioSourceTest, DeactivatedObjectSilencesItsSourcesLikeDisabling) {
    source->clip = music;
    source->loop = true;
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(VoiceOf(music)->paused);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, FieldChangesReachThePlayingVoice) {
    source->clip = music;
    source->Play();
    source->volume = 0.25f;
    source->loop = true;
    // volume and loop are plain fields, so a frame has to run before the voice is looked at.
    engine.RunFrame(1.0 / 60);
    ASSERT_NE(VoiceOf(music), nullptr);
    EXPECT_FLOAT_EQ(VoiceOf(music)->volume, 0.25f);
    EXPECT_TRUE(VoiceOf(music)->loop);
    // A full second is twice the clip's length, so a voice that had not become a loop would have
    // ended.
    engine.RunFor(1.0);
    EXPECT_TRUE(source->isPlaying());  // became a loop while playing

    // Taking another clip (or none) stops the old one until Play.
    source->clip = click;
    // The source counts as stopped as soon as its clip differs, even before the frame that removes
    // the old voice.
    EXPECT_FALSE(source->isPlaying());
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(VoiceOf(music), nullptr);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsEverythingItPlays) {
    source->clip = music;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click);
    Destroy(object);
    // Destroy is followed by a frame so that the removal is carried out before the voices are
    // counted.
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(audio->mixer().Voices().empty());
}

TEST_F(AudioSourceTest, SoundIsHeardOnlyWhileAListenerIsEnabled) {
    EXPECT_FLOAT_EQ(audio->mixer().MasterVolume(), 0.0f);
    GameObject* ears = GameObject::Create("Ears");
    auto* listener = ears->AddComponent<AudioListener>();
    EXPECT_FLOAT_EQ(audio->mixer().MasterVolume(), 1.0f);
    listener->SetEnabled(false);
    EXPECT_FLOAT_EQ(audio->mixer().MasterVolume(), 0.0f);
    listener->SetEnabled(true);
    // Deactivating the object must count like disabling the listener on it.
    ears->SetActive(false);
    EXPECT_FLOAT_EQ(audio->mixer().MasterVolume(), 0.0f);
    ears->SetActive(true);
    // The listener is active when it is destroyed, so destruction itself has to take it off the
    // count.
    engine.DestroyImmediate(ears);
    EXPECT_FLOAT_EQ(audio->mixer().MasterVolume(), 0.0f);
    EXPECT_EQ(audio->listenerCount(), 0);
}

TEST_F(AudioSourceTest, InstantiatedCopyKeepsTheFieldsAndPlaysOnItsOwn) {
    source->clip = music;
    source->loop = true;
    source->volume = 0.4f;
    source->Play();
    AudioSource* copy = Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, music);
    EXPECT_TRUE(copy->loop);
    EXPECT_FLOAT_EQ(copy->volume, 0.4f);
    // The fields are copied but the playing is not: the copy is silent until its own Play, and
    // then stopping the original does not touch it.
    EXPECT_FALSE(copy->isPlaying());
    copy->Play();
    source->Stop();
    EXPECT_TRUE(copy->isPlaying());
}

TEST_F(AudioSourceTest, DataFilesNameClipsByTheirPathUnderAssets) {
    std::filesystem::create_directories(dir / "sounds");
    // 4410 frames at 44100 Hz make 0.1 s. The directory is the engine's assets root, so the data
    // below can name the file relative to it.
    Testing::WriteBytes(dir / "sounds/beep.wav", Testing::MakeWav16(1, 44100, Testing::Sine(440, 44100, 4410, 0.5f)));
    auto load = [&](const std::string& json) {
        // The second argument names the data in error messages; no such file is read, as the JSON
        // is passed in already parsed.
        return LoadObjectTree(Json::parse(json), "speaker.json", &engine.resources());
    };
    auto tree = load(R"({"name":"A","components":[
        {"type":"AudioSource","clip":"sounds/beep.wav","loop":true,"volume":0.5},
        {"type":"AudioSource","clip":"sounds/beep.wav","enabled":false},
        {"type":"AudioSource","clip":null},
        {"type":"AudioListener"}]})");
    auto sources = tree->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 3u);
    ASSERT_TRUE(sources[0]->clip);
    EXPECT_EQ(sources[0]->clip->Name(), "sounds/beep.wav");
    EXPECT_NEAR(sources[0]->clip->Length(), 0.1, 1e-3);  // resampled to 48 kHz on load
    EXPECT_EQ(sources[0]->clip, sources[1]->clip);      // decoded once, shared
    EXPECT_TRUE(sources[0]->loop);
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.5f);
    EXPECT_FALSE(sources[1]->enabled());
    // An explicit null is accepted and means no clip, unlike the wrong values tried below.
    EXPECT_FALSE(sources[2]->clip);
    EXPECT_NE(tree->GetComponent<AudioListener>(), nullptr);

    // clip is raw JSON text pasted into the document, so strings bring their own quotes and 3
    // arrives as a number.
    struct Bad {
        const char* clip;
        const char* expect;
    };
    for (Bad b : {Bad{R"("sounds/missing.ogg")", "missing.ogg"}, Bad{R"("../outside.wav")", "inside the assets"},
                  Bad{R"("/etc/passwd")", "inside the assets"}, Bad{"3", "path of a sound file"}}) {
        SCOPED_TRACE(b.clip);
        try {
            // The faulty source sits on a child, so the message has to name the object inside the
            // tree as well as the file, the field and the reason.
            load(std::string(R"({"name":"A","children":[{"name":"B","components":[{"type":"AudioSource","clip":)") +
                 b.clip + "}]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("speaker.json"), std::string::npos) << what;
            EXPECT_NE(what.find("B"), std::string::npos) << what;
            EXPECT_NE(what.find("clip"), std::string::npos) << what;
            EXPECT_NE(what.find(b.expect), std::string::npos) << what;
        }
    }
}

TEST(AudioEngine, WindowedEngineFallsBackToTheNullDeviceAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::SetQuiet(true);
    Log::SetCapture(true);
    {
        // The inner scope destroys the engine before the log is read, so messages from shutting
        // down are counted too.
        Engine engine(EngineOptions{"assets", "", false});
        GameObject* a = GameObject::Create("A");
        auto* s1 = a->AddComponent<AudioSource>();
        auto* s2 = a->AddComponent<AudioSource>();
        a->AddComponent<AudioListener>();
        // Both sources share one audio system, which is why the fallback is reported a single
        // time.
        ASSERT_EQ(AudioSystem::Of(*s1), AudioSystem::Of(*s2));
        EXPECT_NE(AudioSystem::Of(*s1)->nullDevice(), nullptr);
        s1->clip = Tone(0.05, "blip");
        s1->Play();
        // The 0.05 s clip ends within 0.1 s of engine time, so playback goes on without a real
        // device.
        engine.RunFor(0.1);
        EXPECT_FALSE(s1->isPlaying());
    }
    unsetenv("SDL_AUDIODRIVER");
    // Taken before capture is switched off.
    std::string log = Log::Captured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    auto first = log.find("playing without sound");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from one character past the first hit finds any second message.
    EXPECT_EQ(log.find("playing without sound", first + 1), std::string::npos) << log;
}

TEST(AudioEngine, WindowedEnginePlaysThroughSdlWhenADeviceOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine(EngineOptions{"assets", "", false});
    GameObject* a = GameObject::Create("A");
    auto* s = a->AddComponent<AudioSource>();
    // The driver must have been chosen by now; the checks below still expect the dummy device with
    // the variable gone.
    unsetenv("SDL_AUDIODRIVER");
    AudioSystem* audio = AudioSystem::Of(*s);
    EXPECT_EQ(audio->device().Name(), "sdl:dummy");
    EXPECT_EQ(audio->nullDevice(), nullptr);
    s->clip = Tone(0.05, "blip");
    s->Play();
    // The device thread plays it in real time, whatever the engine's frames do.
    bool ended = false;
    // Up to 200 waits of 10 ms, so a 50 ms clip has about two seconds to end. No engine frame runs
    // meanwhile.
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = !s->isPlaying();
    }
    EXPECT_TRUE(ended);
}

TEST(AudioEngine, TemplatesDoNotTouchAudio) {
    Engine engine;
    // A detached object serves as a template outside the scene, so Play and PlayOneShot on its
    // source must do nothing.
    auto tpl = GameObject::CreateDetached("Prefab");
    auto* s = tpl->AddComponent<AudioSource>();
    s->clip = Tone(0.1, "x");
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    // Neither adding the source nor playing it may bring the audio system into being.
    EXPECT_EQ(engine.FindModule<AudioSystem>(), nullptr);
}

}  // namespace
}  // namespace Nabtopia::Platform
