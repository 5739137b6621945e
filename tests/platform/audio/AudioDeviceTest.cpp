/*
 * Checks how sound leaves the mixer: through NullAudioDevice, whose clock moves when Advance is
 * called, through SdlAudioDevice, whose own thread pulls audio in real time, and through
 * AudioSystem, which picks between the two. Null-device cases step time by hand and compare frame
 * counts. SDL cases poll with Eventually, because the device's thread decides when a voice ends.
 * The mixer is declared before its device, so it outlives the device that refers to it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestUtil.h"

namespace Nabtopia::Platform {
namespace {

std::shared_ptr<AudioClip> Tone(int frames, std::string name = "tone") {
    return AudioClip::FromPcm(std::move(name), 1, 48000, Testing::Sine(1000.0, 48000, frames, 0.5f));
}

// Waits up to two seconds for `done`; SDL's threads run on their own time.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the final sleep, so a condition that came true during it still counts.
    return done();
}

TEST(NullAudioDevice, AdvancesInStepWithFramesCarryingFractions) {
    AudioMixer mixer;
    NullAudioDevice device(mixer);
    VoiceId id = mixer.Play(Tone(48000), 1.0f, false);
    // 60 frames of 1/60 s are exactly one second even though a frame is 800.0 frames
    // and 1/7 s is not a whole number of frames.
    for (int i = 0; i < 59; ++i) device.Advance(1.0 / 60.0);
    // 59 steps of 800 frames make 47200, so 800 of the clip's 48000 frames are left.
    EXPECT_TRUE(mixer.IsActive(id));
    device.Advance(1.0 / 60.0);
    EXPECT_FALSE(mixer.IsActive(id));
    for (int i = 0; i < 7; ++i) device.Advance(1.0 / 7.0);
    // A seventh of a second is 6857.14 frames; seven steps take the clock from 48000 to about
    // 96000.
    EXPECT_NEAR(static_cast<double>(mixer.Time()), 96000.0, 1.0);
    // Negative and zero steps must leave the clock where it is.
    device.Advance(-1.0);
    device.Advance(0.0);
    EXPECT_NEAR(static_cast<double>(mixer.Time()), 96000.0, 1.0);
}

TEST(NullAudioDevice, RecordsWhatPlays) {
    AudioMixer mixer;
    {
        NullAudioDevice device(mixer);
        mixer.Play(Tone(100, "rope"), 0.7f, true, 5);
        ASSERT_EQ(device.History().size(), 1u);
        EXPECT_EQ(device.History()[0].clip, "rope");
        EXPECT_TRUE(device.History()[0].loop);
        EXPECT_FLOAT_EQ(device.History()[0].volume, 0.7f);
        device.ClearHistory();
        EXPECT_TRUE(device.History().empty());
    }
    mixer.Play(Tone(100), 1.0f, false);  // no device recording any more
    EXPECT_TRUE(mixer.History().empty());
}

TEST(SdlAudioDevice, DummyDriverConsumesAudioInRealTime) {
    AudioMixer mixer;
    std::string error;
    auto device = SdlAudioDevice::Open(mixer, "dummy", error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->Name(), "sdl:dummy");
    EXPECT_FALSE(device->IsNull());
    VoiceId id = mixer.Play(Tone(2400), 1.0f, false);  // 50 ms
    EXPECT_TRUE(Eventually([&] { return !mixer.IsActive(id); }));
    EXPECT_GE(mixer.Time(), 2400);
}

TEST(SdlAudioDevice, DiskDriverWritesTheMixedSamples) {
    Testing::TempDir dir;
    const auto file = dir / "out.raw";
    // SDL's disk driver takes its output path from this variable, so it has to be set before Open.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioMixer mixer;
    auto clip = Tone(4800);
    {
        // The inner scope closes the device before the file is read back, so nothing is still
        // writing to it.
        std::string error;
        auto device = SdlAudioDevice::Open(mixer, "disk", error);
        ASSERT_TRUE(device) << error;
        mixer.Play(clip, 0.5f, false);
        // 9600 frames is twice the clip, which leaves room for silence after the tone in the file.
        ASSERT_TRUE(Eventually([&] { return mixer.Voices().empty() && mixer.Time() > 9600; }));
    }
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> out;
    float pair[2];
    while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) {
        EXPECT_EQ(pair[0], pair[1]);  // mono clip, same on both sides
        out.push_back(pair[0]);
    }
    // The tone starts on a buffer boundary after silence; find it and compare.
    std::size_t start = 0;
    while (start < out.size() && out[start] == 0.0f) ++start;
    ASSERT_GT(start, 0u);  // sine starts at 0: first nonzero is sample 1 of the clip
    --start;
    ASSERT_GE(out.size(), start + 4800);
    // Expected is voice volume times clip sample. The tone repeats after 48 frames and 37 shares
    // no factor with 48, so the checks visit all phases of the sine.
    for (std::size_t i = 0; i < 4800; i += 37) EXPECT_NEAR(out[start + i], 0.5f * clip->Samples()[i], 1e-6f) << i;
    for (std::size_t i = start + 4800; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
}

TEST(AudioSystem, FallsBackToTheNullDeviceWhenNoDeviceOpens) {
    AudioSystem audio(AudioOptions{false, "no-such-driver"});
    ASSERT_NE(audio.nullDevice(), nullptr);
    EXPECT_EQ(audio.device().Name(), "null");

    AudioSystem headless(AudioOptions{true, "dummy"});  // headless never opens one
    EXPECT_NE(headless.nullDevice(), nullptr);

    AudioSystem real(AudioOptions{false, "dummy"});
    EXPECT_EQ(real.nullDevice(), nullptr);
}

TEST(AudioSystem, SilentWithoutAListener) {
    AudioSystem audio(AudioOptions{true, ""});
    EXPECT_FLOAT_EQ(audio.mixer().MasterVolume(), 0.0f);
    audio.AddListener();
    audio.AddListener();
    audio.RemoveListener();
    EXPECT_FLOAT_EQ(audio.mixer().MasterVolume(), 1.0f);
    audio.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.mixer().MasterVolume(), 0.5f);
    audio.RemoveListener();
    audio.RemoveListener();  // never below zero
    // Had the extra removal taken the count to -1, this listener would bring it to 0 and the sound
    // would stay off.
    audio.AddListener();
    EXPECT_FLOAT_EQ(audio.mixer().MasterVolume(), 0.5f);
}

}  // namespace
}  // namespace Nabtopia::Platform
