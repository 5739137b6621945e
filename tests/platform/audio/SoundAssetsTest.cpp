// The game's own sounds under assets/sounds: every file in the manifest decodes, fits
// its role, never reaches full scale, and loops seamlessly where it loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestUtil.h"
#include "platform/audio/SoundManifest.h"

namespace Nabtopia::Platform {
namespace {

const std::filesystem::path kAssets = NAB_ASSETS_DIR;

float Peak(const AudioClip& c) {
    float p = 0;
    for (float v : c.Samples()) p = std::max(p, std::abs(v));
    return p;
}

float Sample(const AudioClip& c, std::int64_t frame, int channel) {
    return c.Samples()[static_cast<std::size_t>(frame * c.Channels() + channel)];
}

double Rms(const AudioClip& c, std::int64_t from, std::int64_t to) {
    double s = 0;
    for (std::int64_t i = from; i < to; ++i)
        for (int ch = 0; ch < c.Channels(); ++ch) s += Sample(c, i, ch) * Sample(c, i, ch);
    return std::sqrt(s / double((to - from) * c.Channels()));
}

// Playing the last sample then the first must look like any other step nearby: within
// a few times the typical (RMS) step of the 10 ms either side of the seam.
void ExpectSeamless(const AudioClip& c) {
    const std::int64_t n = c.Frames();
    const std::int64_t near = 480;
    for (int ch = 0; ch < c.Channels(); ++ch) {
        double sum = 0;
        for (std::int64_t i = 1; i < near; ++i) {
            double a = Sample(c, i, ch) - Sample(c, i - 1, ch), b = Sample(c, n - i, ch) - Sample(c, n - i - 1, ch);
            sum += a * a + b * b;
        }
        const double typical = std::sqrt(sum / double(2 * (near - 1)));
        const double seam = std::abs(Sample(c, 0, ch) - Sample(c, n - 1, ch));
        EXPECT_LE(seam, 4.0 * typical + 1e-3) << "channel " << ch;
    }
}

// A steady loop (a motor, a hum) keeps its level across the loop point.
void ExpectSteadyAcrossSeam(const AudioClip& c) {
    const std::int64_t n = c.Frames(), span = 960;
    double end = Rms(c, n - span, n), start = Rms(c, 0, span);
    EXPECT_GT(start, 0.01);
    EXPECT_LT(std::max(start, end) / std::min(start, end), 2.0) << "start " << start << " end " << end;
}

TEST(SoundAssets, ManifestListsEveryClipIndexOnceAndMusicPerMachine) {
    auto m = SoundManifest::Read(kAssets);
    ASSERT_EQ(m.clips.size(), 37u);
    for (std::size_t i = 0; i < m.clips.size(); ++i) {
        EXPECT_TRUE(std::filesystem::exists(kAssets / m.clips[i].file)) << m.clips[i].file;
        EXPECT_EQ(m.clips[i].loop, i == 8 || i == 18 || i == 29 || i == 33) << i;
    }
    ASSERT_EQ(m.music.size(), 3u);
    for (const auto& t : m.music) EXPECT_TRUE(t.loop) << t.file;

    std::uintmax_t total = 0;
    for (const auto& f : std::filesystem::directory_iterator(kAssets / "sounds")) total += f.file_size();
    EXPECT_LT(total, 5u * 1024 * 1024);
}

TEST(SoundAssets, EffectsDecodeAreShortNeverClipAndLoopWhereTheyLoop) {
    const auto manifest = SoundManifest::Read(kAssets);
    const auto clips = manifest.LoadClips(kAssets);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& clip = *clips[i];
        SCOPED_TRACE(clip.Name());
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_LT(Peak(clip), 1.0f);
        EXPECT_GT(Peak(clip), 0.1f);  // not silent
        if (manifest.clips[i].loop) {
            EXPECT_GE(clip.Length(), 0.25);
            EXPECT_LE(clip.Length(), 2.0);
            ExpectSeamless(clip);
            ExpectSteadyAcrossSeam(clip);
        } else {
            EXPECT_GE(clip.Length(), 0.03);
            EXPECT_LE(clip.Length(), 1.5);
            // Starts and ends in silence, so it cannot click on or off.
            EXPECT_LT(std::abs(clip.Samples().front()), 0.02f);
            EXPECT_LT(std::abs(clip.Samples().back()), 0.02f);
        }
    }
}

TEST(SoundAssets, MusicIsStereoLongEnoughAndLoopsWithoutAGap) {
    for (const auto& streamed : SoundManifest::Read(kAssets).LoadMusic(kAssets)) {
        SCOPED_TRACE(streamed->Name());
        // Music streams as it plays; decoded whole here to look at it.
        EXPECT_TRUE(streamed->IsStreamed());
        const auto clip = AudioClip::FromPcm(streamed->Name(), streamed->Channels(), 48000, streamed->ReadAll());
        EXPECT_EQ(clip->Frames(), streamed->Frames());
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_GE(clip->Length(), 10.0);
        EXPECT_LE(clip->Length(), 60.0);
        EXPECT_LT(Peak(*clip), 1.0f);
        ExpectSeamless(*clip);
        // The music runs up to the loop point: no silent tail (a gap) before it starts over.
        const std::int64_t n = clip->Frames();
        EXPECT_GT(Rms(*clip, n - 2400, n), Rms(*clip, 0, n) / 30.0);
    }
}

TEST(SoundManifest, RejectsTablesWithHolesOrRepeats) {
    Testing::TempDir dir;
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"clips":[{"index":0,"file":"a.ogg"},{"index":2,"file":"b.ogg"}],"music":[]})", "index 2"},
        {R"({"clips":[{"index":0,"file":"a.ogg"},{"index":0,"file":"b.ogg"}],"music":[]})", "index 0"},
        {R"({"clips":[{"index":0}],"music":[]})", "\"file\""},
        {R"({"clips":[]})", "music"},
        {R"([1,2)", "not a JSON object"},
    };
    for (const auto& [json, expect] : cases) {
        SCOPED_TRACE(json);
        std::ofstream(dir / "m.json") << json;
        try {
            SoundManifest::Read(dir.path(), "m.json");
            ADD_FAILURE() << "accepted";
        } catch (const AudioLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expect), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SoundManifest::Read(dir.path(), "none.json"), AudioLoadError);
}

}  // namespace
}  // namespace Nabtopia::Platform
