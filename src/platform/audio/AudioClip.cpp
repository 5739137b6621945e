#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <numbers>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Nabtopia::Platform {

namespace {

constexpr int kMaxSourceRate = 384000;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
    throw AudioLoadError("audio clip '" + path.string() + "': " + why);
}

std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Pcm {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
};

Pcm DecodeWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open file");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(path, "not a RIFF/WAVE file");

    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        // A size past the end is common in streamed files; take what is there.
        std::size_t size = std::min<std::size_t>(ReadU32(chunk + 4), bytes.size() - pos - 8);
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(path, "format chunk too short");
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            bits = ReadU16(body + 14);
            if (format == 0xFFFE) {
                if (size < 26) Fail(path, "extensible format chunk too short");
                format = ReadU16(body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat) Fail(path, "no format chunk");
    if (!data) Fail(path, "no data chunk");
    if (channels < 1 || channels > 2) Fail(path, "only mono and stereo are supported");
    if (rate == 0 || rate > kMaxSourceRate) Fail(path, "unsupported sample rate");

    const bool isFloat = format == 3;
    if (format != 1 && !isFloat) Fail(path, "unsupported encoding (only PCM and float)");
    if (isFloat ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        Fail(path, "unsupported bit depth");

    const std::size_t bytesPerSample = static_cast<std::size_t>(bits) / 8;
    const std::size_t count = dataSize / (bytesPerSample * channels) * channels;
    Pcm pcm;
    pcm.channels = channels;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        float v = 0.0f;
        if (isFloat && bits == 32) {
            std::uint32_t u = ReadU32(s);
            std::memcpy(&v, &u, 4);
        } else if (isFloat) {
            std::uint64_t u = std::uint64_t(ReadU32(s)) | std::uint64_t(ReadU32(s + 4)) << 32;
            double d;
            std::memcpy(&d, &u, 8);
            v = static_cast<float>(d);
        } else if (bits == 8) {
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(ReadU16(s)) / 32768.0f;
        } else if (bits == 24) {
            std::int32_t x = std::int32_t(std::uint32_t(s[0]) << 8 | std::uint32_t(s[1]) << 16 |
                                          std::uint32_t(s[2]) << 24) >> 8;
            v = static_cast<float>(x / 8388608.0);
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(ReadU32(s)) / 2147483648.0);
        }
        // NaN or inf from a damaged float file must not reach the mixer.
        pcm.samples[i] = std::isfinite(v) ? v : 0.0f;
    }
    return pcm;
}

Pcm DecodeVorbis(const std::filesystem::path& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) Fail(path, "not a readable Ogg Vorbis file");
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};

    vorbis_info* info = ov_info(&vf, -1);
    if (!info) Fail(path, "no stream information");
    Pcm pcm;
    pcm.channels = info->channels;
    pcm.sampleRate = static_cast<int>(info->rate);
    if (pcm.channels < 1 || pcm.channels > 2) Fail(path, "only mono and stereo are supported");
    if (pcm.sampleRate <= 0 || pcm.sampleRate > kMaxSourceRate) Fail(path, "unsupported sample rate");

    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) pcm.samples.reserve(static_cast<std::size_t>(total) * pcm.channels);
    for (;;) {
        float** channelData = nullptr;
        int link = 0;
        long got = ov_read_float(&vf, &channelData, 4096, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the page sequence; keep decoding
        if (got < 0) Fail(path, "corrupt Vorbis data");
        vorbis_info* linkInfo = ov_info(&vf, link);
        if (!linkInfo || linkInfo->channels != pcm.channels || linkInfo->rate != pcm.sampleRate)
            Fail(path, "chained streams with different formats");
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < pcm.channels; ++c) {
                float v = channelData[c][i];
                pcm.samples.push_back(std::isfinite(v) ? v : 0.0f);
            }
    }
    return pcm;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int sampleRate,
                                              std::vector<float> interleaved) {
    if (channels < 1 || channels > 2)
        throw AudioLoadError("audio clip '" + name + "': only mono and stereo are supported");
    if (sampleRate <= 0 || sampleRate > kMaxSourceRate)
        throw AudioLoadError("audio clip '" + name + "': unsupported sample rate");
    interleaved.resize(interleaved.size() / channels * channels);
    if (sampleRate != kSampleRate)
        interleaved = ResamplePcm(interleaved, channels, sampleRate, kSampleRate);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
    std::string ext = Lower(path.extension().string());
    Pcm pcm;
    if (ext == ".wav")
        pcm = DecodeWav(path);
    else if (ext == ".ogg")
        pcm = DecodeVorbis(path);
    else
        Fail(path, "unknown audio file type (expected .wav or .ogg)");
    if (name.empty()) name = path.stem().string();
    return FromPcm(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples));
}

AudioClipRef LoadAudioAsset(const std::filesystem::path& assetsDir, const std::string& relativePath) {
    const std::filesystem::path rel(relativePath);
    bool escapes = relativePath.empty() || rel.is_absolute() || rel.has_root_name();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) throw AudioLoadError("audio clip '" + relativePath + "': must be a path inside the assets folder");

    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache;
    const std::string key = (assetsDir / rel).lexically_normal().string();
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end())
        if (auto clip = it->second.lock()) return clip;
    AudioClipRef clip = AudioClip::LoadFile(assetsDir / rel, relativePath);
    cache[key] = clip;
    return clip;
}

std::vector<float> ResamplePcm(std::span<const float> in, int channels, int fromRate, int toRate) {
    const std::int64_t inFrames = static_cast<std::int64_t>(in.size()) / channels;
    if (fromRate == toRate || inFrames == 0)
        return std::vector<float>(in.begin(), in.begin() + inFrames * channels);

    // Kernel: sinc at the lower of the two Nyquist limits, Blackman window, tabulated finely.
    constexpr int kZeroCrossings = 16;
    constexpr int kTableSteps = 512;  // entries per input sample of distance
    const double ratio = static_cast<double>(toRate) / fromRate;
    const double cutoff = std::min(1.0, ratio) * 0.96;
    const double halfWidth = kZeroCrossings / cutoff;  // in input samples
    const int tableSize = static_cast<int>(std::ceil(halfWidth * kTableSteps)) + 2;
    std::vector<float> table(static_cast<std::size_t>(tableSize));
    for (int k = 0; k < tableSize; ++k) {
        double x = static_cast<double>(k) / kTableSteps;
        if (x >= halfWidth) {
            table[k] = 0.0f;
            continue;
        }
        double px = std::numbers::pi * cutoff * x;
        double sinc = k == 0 ? 1.0 : std::sin(px) / px;
        double c = std::cos(std::numbers::pi * x / halfWidth);
        double blackman = 0.42 + 0.5 * c + 0.08 * (2 * c * c - 1);
        table[k] = static_cast<float>(cutoff * sinc * blackman);
    }
    auto kernel = [&](double x) {
        double pos = std::abs(x) * kTableSteps;
        auto i = static_cast<int>(pos);
        if (i + 1 >= tableSize) return 0.0f;
        float f = static_cast<float>(pos - i);
        return table[i] + (table[i + 1] - table[i]) * f;
    };

    const std::int64_t outFrames =
        static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) * ratio));
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels), 0.0f);
    for (std::int64_t j = 0; j < outFrames; ++j) {
        const double t = static_cast<double>(j) / ratio;
        std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(t - halfWidth)) + 1);
        std::int64_t last = std::min<std::int64_t>(inFrames - 1, static_cast<std::int64_t>(std::floor(t + halfWidth)));
        float acc[2] = {0.0f, 0.0f};
        for (std::int64_t i = first; i <= last; ++i) {
            float w = kernel(static_cast<double>(i) - t);
            for (int c = 0; c < channels; ++c) acc[c] += w * in[static_cast<std::size_t>(i * channels + c)];
        }
        for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(j * channels + c)] = acc[c];
    }
    return out;
}

}  // namespace Nabtopia::Platform
