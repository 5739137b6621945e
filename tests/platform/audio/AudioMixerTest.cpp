/*
 * Drives AudioMixer directly, with no device, so that timing and levels can be checked to the
 * frame. Small synthetic clips with predictable samples go in through Play, and MixFrames or
 * Advance then moves the mixer's clock: the first renders interleaved stereo, the second moves
 * playback on without output. Changes made between those calls show up as sample values, positions
 * or voices that are gone. VoiceIds returned by Play link the calls, and 0 means that nothing was
 * started.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace Nabtopia::Platform {
namespace {

// Frame i holds 0.001 * (i + 1), so a sample tells which frame it came from and the first one
// already differs from silence. The second channel is negated, which exposes swapped or merged
// sides.
std::shared_ptr<AudioClip> Ramp(int frames, int channels = 1, std::string name = "ramp") {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) s.push_back((c == 0 ? 1.0f : -1.0f) * 0.001f * static_cast<float>(i + 1));
    return AudioClip::FromPcm(std::move(name), channels, 48000, std::move(s));
}

std::shared_ptr<AudioClip> Constant(int frames, float value, std::string name = "dc") {
    return AudioClip::FromPcm(std::move(name), 1, 48000, std::vector<float>(static_cast<std::size_t>(frames), value));
}

std::vector<float> MixFrames(AudioMixer& m, int frames) {
    // The buffer starts at 123 so that a frame Mix leaves unwritten, or adds to instead of
    // overwriting, stands out.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 123.0f);
    m.Mix(out.data(), frames);
    return out;
}

float MaxStep(const std::vector<float>& out, int channel) {
    float worst = 0;
    // Samples are interleaved left and right, so the neighbour on the same side is two entries
    // back.
    for (std::size_t i = 2 + channel; i < out.size(); i += 2) worst = std::max(worst, std::abs(out[i] - out[i - 2]));
    return worst;
}

TEST(AudioMixer, MonoGoesToBothSidesStereoKeepsItsSides) {
    AudioMixer m;
    m.Play(Ramp(4, 1), 1.0f, false);
    auto out = MixFrames(m, 6);
    // Six frames are asked of a four-frame clip; the last two must be written as silence.
    const std::vector<float> expected = {0.001f, 0.001f, 0.002f, 0.002f, 0.003f, 0.003f, 0.004f, 0.004f, 0, 0, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;

    AudioMixer s;
    s.Play(Ramp(2, 2), 0.5f, false);
    out = MixFrames(s, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0005f);
    EXPECT_FLOAT_EQ(out[1], -0.0005f);
    EXPECT_FLOAT_EQ(out[3], -0.001f);
}

TEST(AudioMixer, VoicesAddUp) {
    AudioMixer m;
    m.Play(Constant(10, 0.1f), 1.0f, false);
    m.Play(Constant(10, 0.2f), 0.5f, false);
    // 0.1 * 1.0 + 0.2 * 0.5 = 0.2 on both sides.
    auto out = MixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[7], 0.2f);
}

TEST(AudioMixer, LoopWrapsSampleExactAcrossBuffers) {
    AudioMixer m;
    auto clip = Ramp(5);
    VoiceId id = m.Play(clip, 1.0f, true);
    std::vector<float> left;
    // The blocks end at frames 3, 7, 14 and 15 of a five-frame loop: inside the first round,
    // across each of the next two wraps, and exactly on the clip's end.
    for (int block : {3, 4, 7, 1}) {
        auto out = MixFrames(m, block);
        for (int i = 0; i < block; ++i) left.push_back(out[2 * i]);
    }
    ASSERT_EQ(left.size(), 15u);
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], 0.001f * static_cast<float>(i % 5 + 1)) << i;
    EXPECT_TRUE(m.IsActive(id));
    // Landing exactly on the end already reports position 0, not 5.
    EXPECT_EQ(m.Position(id), 0);
}

TEST(AudioMixer, OneShotEndsAndIsCollected) {
    AudioMixer m;
    VoiceId id = m.Play(Ramp(100), 1.0f, false);
    MixFrames(m, 99);
    EXPECT_TRUE(m.IsActive(id));
    // One frame is left and two are asked for, so the clip runs out inside this block.
    MixFrames(m, 2);
    EXPECT_FALSE(m.IsActive(id));
    EXPECT_TRUE(m.Voices().empty());
}

TEST(AudioMixer, StopPauseAndVolumeGlideWithoutClicks) {
    // A full-scale DC voice: any jump in gain would show as a step in the output.
    struct Case {
        const char* label;
        void (*change)(AudioMixer&, VoiceId);
        float settled;  // level once the glide is done
    };
    const Case cases[] = {
        {"stop", [](AudioMixer& m, VoiceId id) { m.Stop(id); }, 0.0f},
        {"pause", [](AudioMixer& m, VoiceId id) { m.SetPaused(id, true); }, 0.0f},
        {"volume", [](AudioMixer& m, VoiceId id) { m.SetVolume(id, 0.25f); }, 0.25f * 0.8f},
        {"master", [](AudioMixer& m, VoiceId) { m.SetMasterVolume(0.0f); }, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioMixer m;
        VoiceId id = m.Play(Constant(48000, 0.8f), 1.0f, true);
        auto before = MixFrames(m, 64);
        // Entry 126 is the left sample of frame 63, the last one mixed: the voice is at its full
        // level before the change.
        EXPECT_FLOAT_EQ(before[126], 0.8f);
        c.change(m, id);
        auto out = MixFrames(m, 2 * AudioMixer::kRampFrames);
        // The last stereo frame from before the change goes in front, so a jump between the two
        // buffers is measured as well.
        out.insert(out.begin(), before.end() - 2, before.end());
        // A straight glide from 0.8 to 0 moves by 0.8 / kRampFrames per frame; half as much again
        // is allowed, while an instant stop would step by 0.8.
        EXPECT_LT(MaxStep(out, 0), 0.8f / AudioMixer::kRampFrames * 1.5f);
        EXPECT_NEAR(out[out.size() - 2], c.settled, 1e-5f);
    }
}

TEST(AudioMixer, PausedVoiceHoldsItsPlaceAndResumes) {
    AudioMixer m;
    VoiceId id = m.Play(Ramp(48000), 1.0f, false);
    MixFrames(m, 1000);
    m.SetPaused(id, true);
    MixFrames(m, 4000);
    const auto held = m.Position(id);
    // The voice still moves while it fades out, so it may stop up to a ramp and one frame past
    // 1000.
    EXPECT_LE(held, 1000 + AudioMixer::kRampFrames + 1);
    MixFrames(m, 4000);
    EXPECT_EQ(m.Position(id), held);
    EXPECT_TRUE(m.IsActive(id));
    m.SetPaused(id, false);
    MixFrames(m, 100);
    EXPECT_EQ(m.Position(id), held + 100);

    m.SetPaused(id, true);
    m.Advance(5000);  // the null device's path holds the place as well
    EXPECT_EQ(m.Position(id), held + 100);
}

TEST(AudioMixer, SilentButPlayingVoiceKeepsTime) {
    AudioMixer m;
    // A voice at zero volume must not be skipped: its clip still runs and ends after 1000 frames.
    VoiceId id = m.Play(Ramp(1000), 0.0f, false);
    MixFrames(m, 600);
    EXPECT_EQ(m.Position(id), 600);
    MixFrames(m, 600);
    EXPECT_FALSE(m.IsActive(id));
}

TEST(AudioMixer, AdvanceMovesPlaybackLikeMixing) {
    AudioMixer m;
    VoiceId loop = m.Play(Ramp(300), 1.0f, true);
    VoiceId once = m.Play(Ramp(500), 1.0f, false);
    VoiceId stopped = m.Play(Ramp(500), 1.0f, false);
    m.Stop(stopped);
    // The 300-frame loop wraps to 450 - 300 = 150, and the 500-frame clip has 50 frames left. The
    // stopped voice is gone at once here, as there is no output to fade.
    m.Advance(450);
    EXPECT_EQ(m.Position(loop), 150);
    EXPECT_EQ(m.Position(once), 450);
    EXPECT_FALSE(m.IsActive(stopped));
    m.Advance(60);
    EXPECT_FALSE(m.IsActive(once));
    EXPECT_EQ(m.Time(), 510);
    ASSERT_EQ(m.Voices().size(), 1u);
    EXPECT_EQ(m.Voices()[0].id, loop);
}

TEST(AudioMixer, PileUpSaturatesSoftlyAtFullScale) {
    AudioMixer m;
    // Eight voices of 0.9 add up to 7.2, far above full scale.
    for (int i = 0; i < 8; ++i) m.Play(Constant(1000, 0.9f), 1.0f, false);
    auto out = MixFrames(m, 100);
    for (float v : out) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.95f);
    }
    AudioMixer quiet;
    quiet.Play(Constant(1000, -0.5f), 1.0f, false);
    EXPECT_FLOAT_EQ(MixFrames(quiet, 1)[0], -0.5f);  // below the knee nothing changes
}

TEST(AudioMixer, OwnerCallsReachEveryVoiceOfThatOwner) {
    AudioMixer m;
    VoiceId a = m.Play(Ramp(1000), 1.0f, false, 7);
    VoiceId b = m.Play(Ramp(1000), 1.0f, false, 7, true);
    VoiceId other = m.Play(Ramp(1000), 1.0f, false, 8);
    m.SetOwnerPaused(7, true);
    m.Advance(100);
    // Paused before the first frame was played, so both voices of owner 7, the one-shot included,
    // stay at 0.
    EXPECT_EQ(m.Position(a), 0);
    EXPECT_EQ(m.Position(b), 0);
    EXPECT_EQ(m.Position(other), 100);
    m.StopOwner(7);
    EXPECT_FALSE(m.IsActive(a));
    EXPECT_FALSE(m.IsActive(b));
    EXPECT_TRUE(m.IsActive(other));
}

TEST(AudioMixer, RecordsStartsOnlyWhileAsked) {
    AudioMixer m;
    m.Play(Ramp(10, 1, "before"), 1.0f, false);
    m.SetRecording(true);
    m.Advance(42);
    m.Play(Ramp(10, 1, "click"), 0.5f, false, 3, true);
    m.Play(Ramp(10, 1, "rope"), 2.0f, true, 4);
    auto h = m.History();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].clip, "click");
    EXPECT_TRUE(h[0].oneShot);
    EXPECT_FLOAT_EQ(h[0].volume, 0.5f);
    // Records carry the mixer's clock at the moment of Play, here the 42 frames advanced above.
    EXPECT_EQ(h[0].frame, 42);
    EXPECT_EQ(h[1].owner, 4u);
    EXPECT_TRUE(h[1].loop);
    EXPECT_FLOAT_EQ(h[1].volume, 1.0f);  // volumes are clamped to 0..1
    // A null clip and a clip with no frames both give id 0 and leave no record.
    EXPECT_EQ(m.Play(nullptr, 1.0f, false), 0u);
    EXPECT_EQ(m.Play(Ramp(0), 1.0f, false), 0u);
    EXPECT_EQ(m.History().size(), 2u);
}

}  // namespace
}  // namespace Nabtopia::Platform
