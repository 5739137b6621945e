#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Nabtopia::Platform {

// A clip could not be read or decoded; the message names the file.
class AudioLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioStream;

// A sound at the mixer's rate, so playback never resamples: interleaved floats in
// [-1, 1], one or two channels. Loading a file reads only its header (so what is wrong
// with it is said at load, naming the file); the samples come when they are needed:
// - a long Vorbis file at the mixer's rate (music) is streamed: each voice decodes it in
//   chunks as it plays and nothing is held whole;
// - anything else is decoded whole on its first use (AudioMixer::Play) and kept.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    // Rates outside these are refused: a 1 Hz file would be resampled to 48000 times its size.
    static constexpr int kMinSourceRate = 8000;
    static constexpr int kMaxSourceRate = 384000;
    // A clip held whole in memory is at most this long.
    static constexpr double kMaxDecodedSeconds = 600.0;
    // Vorbis files at the mixer's rate longer than this are streamed.
    static constexpr double kStreamAfterSeconds = 8.0;

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    // Takes PCM at any rate and converts it to kSampleRate now.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int sampleRate,
                                              std::vector<float> interleaved);

    // Reads the header of a .wav (PCM 8/16/24/32-bit or float) or .ogg (Vorbis) file.
    // A Vorbis file that is cut short (no end-of-stream page) is logged and plays as far
    // as it goes.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path,
                                               std::string name = {});

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return kSampleRate; }
    // Known from the header; the exact count once decoded.
    std::int64_t Frames() const { return frames_.load(std::memory_order_acquire); }
    double Length() const { return static_cast<double>(Frames()) / kSampleRate; }

    bool IsStreamed() const { return streamed_; }
    bool IsDecoded() const { return decoded_.load(std::memory_order_acquire); }
    // Decodes a clip that is not streamed, once; false (logged once) when that failed.
    // Call it on the game thread: the mixer's thread never decodes a whole file.
    bool Prepare() const;
    // The samples of a clip that is not streamed (decoded on the first call); empty for a
    // streamed clip or one that failed to decode.
    std::span<const float> Samples() const;
    // A decoder positioned at the first frame, for one voice of a streamed clip; null
    // (logged) when the file cannot be opened any more, or for a clip that is not streamed.
    std::unique_ptr<AudioStream> OpenStream() const;
    // Every sample, whichever kind of clip (tests and tools); throws AudioLoadError.
    std::vector<float> ReadAll() const;

private:
    enum class Source { Pcm, Wav, Vorbis };
    AudioClip(std::string name, int channels);
    void Decode() const;

    std::string name_;
    int channels_;
    Source source_ = Source::Pcm;
    std::filesystem::path path_;
    int sourceRate_ = kSampleRate;
    bool streamed_ = false;
    mutable std::atomic<std::int64_t> frames_{0};
    mutable std::once_flag decodeOnce_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> decoded_{false};
};

// Clips are immutable once decoded and shared by everything that plays them.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// One playing copy of a streamed clip: Vorbis decoded in chunks, read on the mixer's
// thread. Not shared between voices.
class AudioStream {
public:
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;
    ~AudioStream();

    // Writes up to `frames` interleaved frames from the current position; fewer at the end
    // of the file or at damaged data (then error() says what).
    int Read(float* out, int frames);
    bool Seek(std::int64_t frame);
    std::int64_t position() const { return position_; }
    const std::string& error() const { return error_; }

private:
    friend class AudioClip;
    AudioStream() = default;

    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    int channels_ = 1;
    std::int64_t position_ = 0;
    std::string name_;
    std::string error_;
};

// A clip file by its path under the assets folder ("sounds/click.ogg"), read once and
// shared while anything holds it. The clip's name is that path. Paths that leave the
// assets folder are refused. Throws AudioLoadError.
AudioClipRef LoadAudioAsset(const std::filesystem::path& assetsDir, const std::string& relativePath);

// Band-limited sample-rate conversion of interleaved PCM (windowed sinc).
std::vector<float> ResamplePcm(std::span<const float> interleaved, int channels, int fromRate,
                               int toRate);

}  // namespace Nabtopia::Platform
