// Music streams while it plays and effects decode on their first play, so start-up reads
// only headers; a streamed voice sounds exactly like the decoded clip, through loops,
// pauses and the null device's jumps; files that are cut or go away are said.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestUtil.h"

namespace Nabtopia::Platform {
namespace {

namespace fs = std::filesystem;
// The sounds are the real assets. Cases that need a damaged or vanishing file work on copies in a
// temporary directory.
const fs::path kAssets = NAB_ASSETS_DIR;
const fs::path kMusic = kAssets / "sounds" / "bgm0_toy_parade.ogg";
const fs::path kEffect = kAssets / "sounds" / "sfx00_click.ogg";

// Renders interleaved stereo, so out[2 * i] is the left sample of frame i.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    return out;
}

// Largest difference between two mixes.
float Difference(const std::vector<float>& a, const std::vector<float>& b) {
    float worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    // Mixes of different length count as hugely different, so a short result cannot pass on the
    // part that matches.
    return a.size() == b.size() ? worst : 1e9f;
}

TEST(AudioStream, LongMusicStreamsShortEffectsDecodeOnTheirFirstPlay) {
    auto music = AudioClip::LoadFile(kMusic);
    auto effect = AudioClip::LoadFile(kEffect);
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_FALSE(effect->IsStreamed());
    // Loading gives the length and the choice between streaming and decoding; the effect's samples
    // wait for the first Play.
    EXPECT_FALSE(effect->IsDecoded());
    EXPECT_GT(music->Length(), 10.0);
    EXPECT_TRUE(music->Samples().empty()) << "music is never held whole";

    AudioMixer mixer;
    mixer.SetRecording(true);
    EXPECT_NE(mixer.Play(effect, 1.0f, false), 0u);
    EXPECT_TRUE(effect->IsDecoded());
    EXPECT_NE(mixer.Play(music, 1.0f, true), 0u);
    const auto history = mixer.History();
    ASSERT_EQ(history.size(), 2u);  // the null device's record is the same for both kinds
    EXPECT_EQ(history[1].clip, music->Name());
}

TEST(AudioStream, AStreamedVoiceSoundsLikeTheDecodedClipThroughLoopsPausesAndJumps) {
    auto streamed = AudioClip::LoadFile(kMusic);
    // ReadAll decodes the whole file at once, and FromPcm makes an ordinary clip of it: the
    // reference that the stream is compared with.
    auto decoded = AudioClip::FromPcm("decoded", streamed->Channels(), 48000, streamed->ReadAll());
    ASSERT_EQ(decoded->Frames(), streamed->Frames());
    // Two mixers get the same calls in step, so any difference in output comes from how the clip
    // is fed.
    AudioMixer a, b;
    VoiceId va = a.Play(streamed, 0.5f, true), vb = b.Play(decoded, 0.5f, true);
    ASSERT_NE(va, 0u);
    // Odd buffer sizes cross chunk boundaries at every offset.
    EXPECT_LT(Difference(Mix(a, 700), Mix(b, 700)), 1e-6f);
    EXPECT_LT(Difference(Mix(a, 3333), Mix(b, 3333)), 1e-6f);
    // The null device moves playback on without decoding; the stream catches up.
    a.Advance(48000 * 3 + 17);
    b.Advance(48000 * 3 + 17);
    EXPECT_LT(Difference(Mix(a, 2048), Mix(b, 2048)), 1e-6f);
    // Across the loop point.
    const std::int64_t toEnd = streamed->Frames() - a.Position(va) - 500;
    a.Advance(toEnd);
    b.Advance(toEnd);
    EXPECT_LT(Difference(Mix(a, 1500), Mix(b, 1500)), 1e-6f);
    EXPECT_EQ(a.Position(va), b.Position(vb));
    EXPECT_LT(a.Position(va), 1500);
    // A pause fades part-way through a chunk and resumes where it went quiet.
    a.SetPaused(va, true);
    b.SetPaused(vb, true);
    // 1000 frames take in the start of the fade. The fade back in is compared in the same way
    // after resuming.
    EXPECT_LT(Difference(Mix(a, 1000), Mix(b, 1000)), 1e-6f);
    a.SetPaused(va, false);
    b.SetPaused(vb, false);
    EXPECT_LT(Difference(Mix(a, 1000), Mix(b, 1000)), 1e-6f);
}

TEST(AudioStream, MusicCutShortIsLoggedAndPlaysAsFarAsItGoes) {
    Testing::TempDir dir;
    const auto size = fs::file_size(kMusic);
    std::vector<char> bytes(size);
    std::ifstream(kMusic, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    // Half the bytes are written, so the headers are intact and the file breaks off later.
    std::ofstream(dir / "cut.ogg", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size / 2));
    Log::SetQuiet(true);
    Log::SetCapture(true);
    // The intact file is loaded first, while the captured log is still empty, to show that it
    // causes no report.
    auto whole = AudioClip::LoadFile(kMusic);
    EXPECT_EQ(Log::Captured().find("cut short"), std::string::npos) << "an intact file is not reported";
    auto cut = AudioClip::LoadFile(dir / "cut.ogg");
    EXPECT_NE(Log::Captured().find("cut.ogg' is cut short"), std::string::npos) << Log::Captured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    EXPECT_LT(cut->Frames(), whole->Frames());
    // Compressed music does not spread its bytes evenly over time, so half the file need not be
    // half the frames; a third is a cautious lower bound.
    EXPECT_GT(cut->Frames(), whole->Frames() / 3);
    AudioMixer mixer;
    VoiceId v = mixer.Play(cut, 1.0f, false);
    ASSERT_NE(v, 0u);
    // Mixes at least 4096 frames past the end, so the voice has run out by the check.
    for (std::int64_t played = 0; played < cut->Frames() + 4096; played += 4096) Mix(mixer, 4096);
    EXPECT_FALSE(mixer.IsActive(v));
}

TEST(AudioStream, DamagedDataInTheMiddleIsSaidOnceAndTheMusicPlaysOn) {
    Testing::TempDir dir;
    const auto size = fs::file_size(kMusic);
    std::vector<char> bytes(size);
    std::ifstream(kMusic, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    // Spoil the body of a page half-way through: its checksum no longer matches.
    const std::string capture = "OggS";
    const auto half = bytes.begin() + static_cast<std::ptrdiff_t>(size / 2);
    // Every Ogg page starts with "OggS"; this finds the first page starting in the second half of
    // the file.
    const auto page = std::search(half, bytes.end(), capture.begin(), capture.end());
    ASSERT_NE(page, bytes.end());
    // XOR with a nonzero value changes all 40 bytes. The page mark and the file size stay the
    // same, so the damage shows in the checksum and not as a cut file.
    for (int i = 100; i < 140; ++i) page[i] = static_cast<char>(page[i] ^ 0x5a);
    std::ofstream(dir / "damaged.ogg", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

    auto clip = AudioClip::LoadFile(dir / "damaged.ogg");
    AudioMixer mixer;
    VoiceId v = mixer.Play(clip, 1.0f, true);
    ASSERT_NE(v, 0u);
    std::vector<std::string> errors;
    // The loop passes the damaged page twice. Errors are taken after each block and gathered, so a
    // repeat on the second round would make the count 2.
    for (int i = 0; i < 2 * clip->Frames() / 4096; ++i) {  // twice round the loop
        Mix(mixer, 4096);
        for (auto& e : mixer.TakeStreamErrors()) errors.push_back(e);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged.ogg': damaged data"), std::string::npos) << errors[0];
    EXPECT_TRUE(mixer.IsActive(v)) << "the music goes on after the gap";
}

TEST(AudioStream, AClipWhoseFileWentAwayBeforeItsFirstPlayIsSilentAndSaidOnce) {
    Testing::TempDir dir;
    fs::copy_file(kEffect, dir / "late.ogg");
    fs::copy_file(kMusic, dir / "late_music.ogg");
    // Both clips load while their files exist; the files are removed afterwards, so the failure
    // falls on Play.
    auto effect = AudioClip::LoadFile(dir / "late.ogg");
    auto music = AudioClip::LoadFile(dir / "late_music.ogg");
    fs::remove(dir / "late.ogg");
    fs::remove(dir / "late_music.ogg");
    Log::SetQuiet(true);
    Log::SetCapture(true);
    AudioMixer mixer;
    // A clip that cannot be read gives id 0, like an empty one, and the second try gives the same
    // without another message.
    EXPECT_EQ(mixer.Play(effect, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(effect, 1.0f, false), 0u);
    EXPECT_EQ(mixer.Play(music, 1.0f, true), 0u);
    const std::string log = Log::Captured();
    Log::SetCapture(false);
    Log::SetQuiet(false);
    // find and rfind agree when the name does not occur twice. "late_music.ogg" does not contain
    // "late.ogg", so the music's message does not disturb this.
    EXPECT_EQ(log.find("late.ogg"), log.rfind("late.ogg")) << "the effect's failure is said once:\n" << log;
    EXPECT_NE(log.find("late_music.ogg"), std::string::npos) << log;
}

TEST(AudioStream, ThePausedApplicationIsSilentAndGoesOnWhereItWas) {
    Engine engine;
    AudioSystem& audio = engine.Module<AudioSystem>();
    // One second of steady 0.25, longer than the frames run here, so the voice cannot end and be
    // mistaken for a held one.
    auto tone = AudioClip::FromPcm("tone", 1, 48000, std::vector<float>(48000, 0.25f));
    VoiceId v = audio.mixer().Play(tone, 1.0f, false);
    engine.RunFrame(0.1);
    const std::int64_t before = audio.mixer().Position(v);
    engine.SetApplicationPaused(true);
    EXPECT_TRUE(audio.mixer().suspended());
    engine.RunFrame(0.1);
    EXPECT_EQ(audio.mixer().Position(v), before);
    engine.SetApplicationPaused(false);
    EXPECT_FALSE(audio.mixer().suspended());
    engine.RunFrame(0.1);
    EXPECT_GT(audio.mixer().Position(v), before);

    // A real device fades out without a click, then holds the place.
    AudioMixer mixer;
    VoiceId w = mixer.Play(tone, 1.0f, false);
    // Brings the voice to its steady level first, so the next buffer shows the fade from the
    // start.
    Mix(mixer, 100);
    mixer.SetSuspended(true);
    auto out = Mix(mixer, 1000);
    // The first frame is still near 0.25, so there is no sudden drop, and by frame 999 the output
    // is exactly zero.
    EXPECT_GT(out[0], 0.2f);
    EXPECT_EQ(out[2 * 999], 0.0f);
    // Read after the fade, since the voice may move on while it goes quiet.
    const std::int64_t held = mixer.Position(w);
    Mix(mixer, 1000);
    EXPECT_EQ(mixer.Position(w), held);
    mixer.SetSuspended(false);
    out = Mix(mixer, 1000);
    EXPECT_GT(out[2 * 999], 0.2f);
    // All 1000 frames count from the held place, including those played while the sound fades back
    // in.
    EXPECT_EQ(mixer.Position(w), held + 1000);
}

}  // namespace
}  // namespace Nabtopia::Platform
