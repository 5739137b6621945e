#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// Decoded PCM, always at the mixer's rate so playback never resamples.
// Samples are interleaved floats in [-1, 1]; one or two channels.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    // Takes PCM at any rate and converts it to kSampleRate.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int sampleRate,
                                              std::vector<float> interleaved);

    // Reads a .wav (PCM 8/16/24/32-bit or float) or .ogg (Vorbis) file.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path,
                                               std::string name = {});

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return kSampleRate; }
    std::int64_t Frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
    std::span<const float> Samples() const { return samples_; }

private:
    AudioClip(std::string name, int channels, std::vector<float> samples);

    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

// Clips are immutable once decoded and shared by everything that plays them.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A clip file by its path under the assets folder ("sounds/click.ogg"), decoded once and
// shared while anything holds it. The clip's name is that path. Paths that leave the
// assets folder are refused. Throws AudioLoadError.
AudioClipRef LoadAudioAsset(const std::filesystem::path& assetsDir, const std::string& relativePath);

// Band-limited sample-rate conversion of interleaved PCM (windowed sinc).
std::vector<float> ResamplePcm(std::span<const float> interleaved, int channels, int fromRate,
                               int toRate);

}  // namespace Nabtopia::Platform
