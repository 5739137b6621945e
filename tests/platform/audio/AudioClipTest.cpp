/*
 * Pins down how AudioClip turns files and raw samples into floats at the mixer's 48000 Hz, and
 * which input it refuses with AudioLoadError. The file cases build bytes in memory, write them
 * into a TempDir and load them back through LoadFile. Many refusals are checked by message as well
 * as by type, since the text has to tell which file failed and why. The resampling cases use no
 * files: they pass generated tones to FromPcm or ResamplePcm and measure the result with
 * ToneLevel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestUtil.h"

namespace Nabtopia::Platform {
namespace {

using Testing::MakeWav;
using Testing::TempDir;
using Testing::WriteBytes;

struct WavCase {
    const char* label;
    int format;
    int bits;
    std::vector<std::uint8_t> bytes;  // two mono samples: 0.5 and -1.0
};

// Each encoding carries the same two values, so one pair of expectations serves them all. The
// files are already at 48000 Hz, which keeps resampling from altering the two frames.
TEST(AudioClipWav, DecodesEverySampleEncoding) {
    float h = 0.5f, m = -1.0f;
    std::uint32_t hf, mf;
    // Copies the bit pattern into an integer so that le can split it into bytes; a plain
    // conversion would turn 0.5 into 0.
    std::memcpy(&hf, &h, 4);
    std::memcpy(&mf, &m, 4);
    double hd = 0.5, md = -1.0;
    std::uint64_t hdb, mdb;
    std::memcpy(&hdb, &hd, 8);
    std::memcpy(&mdb, &md, 8);
    // Lowest byte first, as WAV stores numbers: le(0x4000, 2) gives 0x00, 0x40.
    auto le = [](std::uint64_t v, int n) {
        std::vector<std::uint8_t> b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return b;
    };
    auto cat = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 8-bit WAV is unsigned around 128, so 192 is (192 - 128) / 128 = 0.5 and 0 is -1.0. The wider
    // integers are signed: 0x4000 is 16384 / 32768 = 0.5, and 0x8000 is the most negative value,
    // -1.0.
    const std::vector<WavCase> cases = {
        {"u8", 1, 8, {192, 0}},
        {"s16", 1, 16, cat(le(0x4000, 2), le(0x8000, 2))},
        {"s24", 1, 24, cat(le(0x400000, 3), le(0x800000, 3))},
        {"s32", 1, 32, cat(le(0x40000000, 4), le(0x80000000u, 4))},
        {"f32", 3, 32, cat(le(hf, 4), le(mf, 4))},
        {"f64", 3, 64, cat(le(hdb, 8), le(mdb, 8))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto path = dir / (std::string(c.label) + ".wav");
        WriteBytes(path, MakeWav(c.format, 1, 48000, c.bits, c.bytes));
        auto clip = AudioClip::LoadFile(path);
        ASSERT_EQ(clip->Frames(), 2);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_NEAR(clip->Samples()[0], 0.5f, 1e-6f);
        EXPECT_NEAR(clip->Samples()[1], -1.0f, 1e-6f);
        // The clip is named after its file without the extension.
        EXPECT_EQ(clip->Name(), c.label);
    }
}

TEST(AudioClipWav, StereoKeepsChannelOrderAndSkipsUnknownChunks) {
    TempDir dir;
    auto wav = Testing::MakeWav16(2, 48000, {0.25f, -0.25f, 0.5f, -0.5f});
    // Put a "LIST" chunk with an odd size (padded) between "fmt " and "data".
    std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of "fmt ": 12 bytes of RIFF header, 8 of chunk header and 16 of format.
    // The chunk declares 3 bytes but takes up 4, so a reader that forgets the padding byte looks
    // for "data" one byte too early.
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    WriteBytes(dir / "s.wav", wav);
    auto clip = AudioClip::LoadFile(dir / "s.wav");
    ASSERT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->Frames(), 2);
    EXPECT_NEAR(clip->Samples()[0], 0.25f, 1e-4f);
    EXPECT_NEAR(clip->Samples()[1], -0.25f, 1e-4f);
    EXPECT_NEAR(clip->Samples()[3], -0.5f, 1e-4f);
}

TEST(AudioClipWav, TruncatedDataKeepsWholeFrames) {
    TempDir dir;
    auto wav = Testing::MakeWav16(2, 48000, {0.1f, 0.2f, 0.3f, 0.4f});
    // Two stereo 16-bit frames are 8 bytes; 5 remain, which is one whole frame of 4 and a stray
    // byte.
    wav.resize(wav.size() - 3);  // cut into the second frame; declared size now lies
    WriteBytes(dir / "t.wav", wav);
    auto clip = AudioClip::LoadFile(dir / "t.wav");
    EXPECT_EQ(clip->Frames(), 1);
}

TEST(AudioClipWav, RejectsBadFilesWithTheirName) {
    TempDir dir;
    struct Bad {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    auto sixChannels = MakeWav(1, 6, 48000, 16, std::vector<std::uint8_t>(12, 0));
    auto adpcm = MakeWav(2, 1, 48000, 4, std::vector<std::uint8_t>(4, 0));
    auto noData = MakeWav(1, 1, 48000, 16, {});
    // This removes the data chunk's header too, so the chunk is absent and not merely empty.
    noData.resize(36);  // up to the end of "fmt "
    auto zeroRate = MakeWav(1, 1, 0, 16, {0, 0});
    const std::vector<Bad> cases = {
        {"empty.wav", {}, "not a RIFF/WAVE"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"six.wav", sixChannels, "mono and stereo"},
        {"adpcm.wav", adpcm, "unsupported encoding"},
        {"nodata.wav", noData, "no data chunk"},
        {"zerorate.wav", zeroRate, "sample rate"},
        {"clip.mp3", {1, 2, 3}, "unknown audio file type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir / c.file, c.bytes);
        // The message matters here, so the exception is caught by hand. Getting past the load is a
        // failure in itself, but the loop still goes on to the other files.
        try {
            AudioClip::LoadFile(dir / c.file);
            ADD_FAILURE() << "loaded";
        } catch (const AudioLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AudioClip::LoadFile(dir / "missing.wav"), AudioLoadError);
}

TEST(AudioClipWav, AbsurdRatesAreRefusedAtTheHeaderAndAMissingFileSaysSo) {
    TempDir dir;
    struct Case {
        const char* file;
        int rate;
        const char* why;
    };
    // 40 KB at 1 Hz would become 48000 times as many samples.
    const Case cases[] = {{"one_hz.wav", 1, "sample rate 1 Hz"},
                          {"low.wav", 7999, "sample rate 7999 Hz"},
                          {"high.wav", 400000, "sample rate 400000 Hz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir / c.file, MakeWav(1, 1, c.rate, 16, std::vector<std::uint8_t>(40000, 0)));
        try {
            AudioClip::LoadFile(dir / c.file);
            ADD_FAILURE() << "loaded";
        } catch (const AudioLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    // Raw samples meet the same refusal as files, so the rate check cannot live in the WAV reader
    // alone.
    EXPECT_THROW(AudioClip::FromPcm("x", 1, 1, std::vector<float>(100, 0.0f)), AudioLoadError);
    for (const char* missing : {"gone.wav", "gone.ogg"}) {
        try {
            AudioClip::LoadFile(dir / missing);
            ADD_FAILURE() << "loaded";
        } catch (const AudioLoadError& e) {
            // The closing quote in the searched text ties the reason to the quoted file name, for
            // both file types.
            EXPECT_NE(std::string(e.what()).find(std::string(missing) + "': the file is missing"), std::string::npos)
                << e.what();
        }
    }
}

TEST(AudioClipWav, LoadReadsTheHeaderAndTheFirstUseDecodes) {
    TempDir dir;
    WriteBytes(dir / "tone.wav", Testing::MakeWav16(1, 24000, Testing::Sine(440, 24000, 2400, 0.5f)));
    auto clip = AudioClip::LoadFile(dir / "tone.wav");
    // Must be asked before Samples(), which is the call that decodes.
    EXPECT_FALSE(clip->IsDecoded());
    EXPECT_FALSE(clip->IsStreamed());
    // 2400 frames at 24000 Hz last 0.1 s, which is 4800 frames at 48000 Hz.
    EXPECT_EQ(clip->Frames(), 4800);  // known from the header, at the mixer's rate
    ASSERT_EQ(clip->Samples().size(), 4800u);
    EXPECT_TRUE(clip->IsDecoded());
    EXPECT_EQ(clip->Frames(), 4800);
}

TEST(AudioClipVorbis, RejectsDataThatIsNotVorbis) {
    TempDir dir;
    WriteBytes(dir / "junk.ogg", std::vector<std::uint8_t>(4000, 0x4f));
    EXPECT_THROW(AudioClip::LoadFile(dir / "junk.ogg"), AudioLoadError);
    EXPECT_THROW(AudioClip::LoadFile(dir / "none.ogg"), AudioLoadError);
}

// Amplitude of `hz` in the signal, by correlation with a sine and cosine.
double ToneLevel(const std::vector<float>& s, int channels, int channel, double hz, int rate,
                 std::size_t from, std::size_t to) {
    // Both range ends count frames, not samples, and to must be greater than from. Combining the
    // two sums with hypot makes the phase irrelevant; the factor 2 makes up for a squared sine
    // averaging one half, so a tone of amplitude 0.5 reads as 0.5.
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
        double ph = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += s[i * channels + channel] * std::cos(ph);
        im += s[i * channels + channel] * std::sin(ph);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(to - from);
}

TEST(AudioClipResample, ConvertsToMixerRateKeepingPitchAndLevel) {
    struct Case {
        int rate;
        double hz;
    };
    for (Case c : {Case{44100, 1000.0}, Case{22050, 440.0}, Case{96000, 5000.0}}) {
        SCOPED_TRACE(c.rate);
        // Half a second at whatever rate, so each case should come out near 24000 frames.
        const int frames = c.rate / 2;
        auto tone = Testing::Sine(c.hz, c.rate, frames, 0.5f);
        std::vector<float> stereo;
        for (float v : tone) {
            stereo.push_back(v);
            // The second channel is the first one inverted: a resampler that blended the two would
            // cancel the tone and fail the level checks.
            stereo.push_back(-v);
        }
        auto clip = AudioClip::FromPcm("t", 2, c.rate, stereo);
        EXPECT_EQ(clip->SampleRate(), 48000);
        EXPECT_NEAR(static_cast<double>(clip->Frames()), 24000.0, 1.0);
        std::vector<float> out(clip->Samples().begin(), clip->Samples().end());
        // Away from the edges the tone has its pitch and level, in both channels.
        EXPECT_NEAR(ToneLevel(out, 2, 0, c.hz, 48000, 2000, 22000), 0.5, 0.01);
        EXPECT_NEAR(ToneLevel(out, 2, 1, c.hz, 48000, 2000, 22000), 0.5, 0.01);
        // Listening 5 percent off pitch must find almost nothing, which catches a tone resampled
        // to a slightly wrong frequency.
        EXPECT_LT(ToneLevel(out, 2, 0, c.hz * 1.05, 48000, 2000, 22000), 0.02);
    }
}

TEST(AudioClipResample, DownsamplingRemovesWhatTheNewRateCannotHold) {
    // 30 kHz cannot exist at 48 kHz; it must not fold back to 18 kHz.
    auto tone = Testing::Sine(30000.0, 96000, 48000, 0.5f);
    // Folding would mirror 30 kHz around the new 24 kHz limit, 48 - 30 = 18 kHz, so that is where
    // the leftover is measured.
    auto out = ResamplePcm(tone, 1, 96000, 48000);
    std::vector<float> v(out.begin(), out.end());
    EXPECT_LT(ToneLevel(v, 1, 0, 18000.0, 48000, 1000, 23000), 0.005);
}

TEST(AudioClipPcm, RejectsChannelCountsAndRatesTheMixerCannotPlay) {
    EXPECT_THROW(AudioClip::FromPcm("x", 3, 48000, {0, 0, 0}), AudioLoadError);
    EXPECT_THROW(AudioClip::FromPcm("x", 1, 0, {0}), AudioLoadError);
    // Three values over two channels make one frame and a leftover: uneven data is trimmed, while
    // a bad channel count or rate throws.
    auto odd = AudioClip::FromPcm("x", 2, 48000, {0.1f, 0.2f, 0.3f});  // half a frame dropped
    EXPECT_EQ(odd->Frames(), 1);
}

}  // namespace
}  // namespace Nabtopia::Platform
