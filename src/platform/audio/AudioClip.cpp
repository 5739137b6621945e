/*
 * Turns WAV and Ogg Vorbis files into clips of float samples at the mixer's rate, kSampleRate.
 * LoadFile decodes nothing; it reads the format and length and picks one of two paths. Most clips
 * are decoded whole into samples_ when first needed, under a call_once that threads share; long
 * Vorbis files already at the mixer's rate are read piece by piece through AudioStream. Helpers
 * report failure by throwing AudioLoadError, which Prepare and OpenStream turn into a log entry
 * and silence or null. LoadAudioAsset shares clips still in use.
 */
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
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <limits>

#include "platform/Log.h"

namespace Nabtopia::Platform {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
    throw AudioLoadError("audio clip '" + path.string() + "': " + why);
}

// Builds the value from single bytes, lowest first, so neither the host's byte order nor alignment
// matters: 44 AC 00 00 gives 68 + 172 * 256 = 44100.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Said before anything else, so a wrong path in a data file reads as what it is.
void RequireFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because a missing file sets ec as well and would get the vaguer message.
    if (status.type() == std::filesystem::file_type::not_found) Fail(path, "the file is missing");
    if (ec) Fail(path, "cannot be read: " + ec.message());
    if (!std::filesystem::is_regular_file(status)) Fail(path, "not a regular file");
}

void CheckFormat(const std::filesystem::path& path, int channels, long rate) {
    if (channels < 1 || channels > 2) Fail(path, "only mono and stereo are supported");
    if (rate < AudioClip::kMinSourceRate || rate > AudioClip::kMaxSourceRate)
        Fail(path, "unsupported sample rate " + std::to_string(rate) + " Hz (" +
                       std::to_string(AudioClip::kMinSourceRate) + " to " + std::to_string(AudioClip::kMaxSourceRate) +
                       " Hz are played)");
}

// Frames at the mixer's rate that `frames` at `rate` become (the resampler's count).
std::int64_t MixerFrames(std::int64_t frames, int rate) {
    // Gives a length before anything is decoded: 1000 frames at half the mixer's rate become 2000.
    // Decode later replaces it with the real count.
    if (rate == AudioClip::kSampleRate) return frames;
    return static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * AudioClip::kSampleRate / rate));
}

// Interleaved samples, still at the file's own rate.
struct Pcm {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
};

struct WavInfo {
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::uint64_t dataOffset = 0, dataSize = 0;
    // Whole frames only: 1002 bytes of 16-bit stereo are 250 frames, and the last two bytes are
    // dropped. Call it only after ReadWavHeader has checked bits and channels, since a zero in
    // either would divide by zero.
    std::int64_t Frames() const { return static_cast<std::int64_t>(dataSize / (bits / 8 * channels)); }
};

// The chunks before the samples; the samples themselves are not read.
WavInfo ReadWavHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open file");
    in.seekg(0, std::ios::end);
    const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    unsigned char head[12] = {};
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        Fail(path, "not a RIFF/WAVE file");

    WavInfo w;
    bool haveFormat = false, haveData = false;
    std::uint64_t pos = 12;
    // Walks the chunks in whatever order they come and steps over unknown ones. The condition also
    // keeps the subtraction below, fileSize - pos - 8, from wrapping around.
    while (pos + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        // A size past the end is common in streamed files; take what is there.
        const std::uint64_t size = std::min<std::uint64_t>(ReadU32(chunk + 4), fileSize - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(path, "format chunk too short");
            unsigned char body[26] = {};
            // 26 bytes reach just past the sub-format code at offset 24. An extensible header
            // (0xFFFE) keeps the real encoding there, so it replaces the first code below.
            in.read(reinterpret_cast<char*>(body), static_cast<std::streamsize>(std::min<std::uint64_t>(size, 26)));
            w.format = ReadU16(body);
            w.channels = ReadU16(body + 2);
            w.rate = ReadU32(body + 4);
            w.bits = ReadU16(body + 14);
            if (w.format == 0xFFFE) {
                if (size < 26) Fail(path, "extensible format chunk too short");
                w.format = ReadU16(body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.dataOffset = pos + 8;
            w.dataSize = size;
            haveData = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5 at
        // 12 is followed by one at 12 + 8 + 5 + 1 = 26.
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat) Fail(path, "no format chunk");
    if (!haveData) Fail(path, "no data chunk");
    if (w.channels < 1 || w.channels > 2) Fail(path, "only mono and stereo are supported");
    // The clamp makes the rate fit even a 32-bit long, where 0xFFFFFFFF would turn negative.
    CheckFormat(path, w.channels, static_cast<long>(std::min<std::uint32_t>(w.rate, 1u << 30)));
    const bool isFloat = w.format == 3;
    if (w.format != 1 && !isFloat) Fail(path, "unsupported encoding (only PCM and float)");
    // From here on bits / 8 is 1, 2, 3, 4 or 8, which Frames and the sample loop of DecodeWav
    // depend on.
    if (isFloat ? (w.bits != 32 && w.bits != 64) : (w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32))
        Fail(path, "unsupported bit depth");
    return w;
}

Pcm DecodeWav(const std::filesystem::path& path) {
    const WavInfo w = ReadWavHeader(path);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(w.dataSize));
    in.seekg(static_cast<std::streamoff>(w.dataOffset));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        Fail(path, "cannot read the samples");
    const bool isFloat = w.format == 3;
    const int bits = w.bits;
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits) / 8;
    // Based on whole frames, so the loop never reads into a partial frame at the end of the data.
    const std::size_t count = static_cast<std::size_t>(w.Frames()) * static_cast<std::size_t>(w.channels);
    Pcm pcm;
    pcm.channels = w.channels;
    pcm.sampleRate = static_cast<int>(w.rate);
    pcm.samples.resize(count);
    const unsigned char* data = bytes.data();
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
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -1.0 and 255 becomes 127/128.
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(ReadU16(s)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes fill the top of the 32-bit value and the shift back down carries the
            // sign along: FF FF FF becomes 0xFFFFFF00, then -1.
            std::int32_t x = std::int32_t(std::uint32_t(s[0]) << 8 | std::uint32_t(s[1]) << 16 |
                                          std::uint32_t(s[2]) << 24) >> 8;
            v = static_cast<float>(x / 8388608.0);
        } else {
            // Divided as double, because a float cannot hold every 32-bit integer exactly.
            v = static_cast<float>(static_cast<std::int32_t>(ReadU32(s)) / 2147483648.0);
        }
        // NaN or inf from a damaged float file must not reach the mixer.
        pcm.samples[i] = std::isfinite(v) ? v : 0.0f;
    }
    return pcm;
}

// An open Vorbis file, closed with its owner.
struct VorbisFile {
    OggVorbis_File vf{};
    // Set as soon as ov_fopen succeeds, so the file is also closed when a later check in
    // OpenVorbis throws.
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&vf);
    }
};

struct VorbisInfo {
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;
};

VorbisInfo OpenVorbis(const std::filesystem::path& path, VorbisFile& file) {
    if (ov_fopen(path.c_str(), &file.vf) != 0) Fail(path, "not a readable Ogg Vorbis file");
    file.open = true;
    vorbis_info* info = ov_info(&file.vf, -1);
    if (!info) Fail(path, "no stream information");
    CheckFormat(path, info->channels, info->rate);
    // The total over all chained streams; an error code is negative and counts as no frames. The
    // format check above saw one stream only, so ReadVorbis compares the others as it meets them.
    const ogg_int64_t total = ov_pcm_total(&file.vf, -1);
    return {info->channels, static_cast<int>(info->rate), total > 0 ? static_cast<std::int64_t>(total) : 0};
}

// Reads up to `frames` interleaved frames; sets `error` at data it cannot go past and
// `gap` where damaged pages were skipped.
int ReadVorbis(OggVorbis_File& vf, int channels, int rate, float* out, int frames, std::string& error,
               bool& gap) {
    int done = 0;
    while (done < frames) {
        float** channelData = nullptr;
        int link = 0;
        // One call may deliver fewer frames than asked for, hence the loop; 0 means the end of the
        // file. The channel arrays belong to the decoder and are copied out before the next call.
        const long got = ov_read_float(&vf, &channelData, frames - done, &link);
        if (got == 0) break;
        // OV_HOLE is itself negative, so it must be tested before the general error case.
        if (got == OV_HOLE) {  // damaged or missing pages; keep decoding after them
            gap = true;
            continue;
        }
        if (got < 0) {
            error = "damaged Vorbis data";
            break;
        }
        vorbis_info* linkInfo = ov_info(&vf, link);
        // The frames just decoded are dropped, while those already in out stay valid and are
        // counted in the result.
        if (!linkInfo || linkInfo->channels != channels || linkInfo->rate != rate) {
            error = "chained streams with different formats";
            break;
        }
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) {
                const float v = channelData[c][i];
                // Vorbis hands over one array per channel. Interleaved, the right sample of stereo
                // frame 10 lands at out[21].
                out[static_cast<std::ptrdiff_t>(done + i) * channels + c] = std::isfinite(v) ? v : 0.0f;
            }
        done += static_cast<int>(got);
    }
    return done;
}

Pcm DecodeVorbis(const std::filesystem::path& path) {
    VorbisFile file;
    const VorbisInfo info = OpenVorbis(path, file);
    Pcm pcm;
    pcm.channels = info.channels;
    pcm.sampleRate = info.rate;
    pcm.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    std::string error;
    bool gap = false;
    // ReadVorbis counts in int, so the request is capped rather than cut off by the conversion.
    const int want = static_cast<int>(std::min<std::int64_t>(info.frames, std::numeric_limits<int>::max()));
    const int got = ReadVorbis(file.vf, info.channels, info.rate, pcm.samples.data(), want, error, gap);
    // An error rejects the whole clip, whereas skipped pages only cost a warning.
    if (!error.empty()) Fail(path, error);
    if (gap) Log::Warning("audio clip '", path.string(), "' has damaged data; it plays with a gap");
    // Damaged pages can yield fewer frames than the file's total promised; without this the clip
    // would end in zeros.
    pcm.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));
    return pcm;
}

// A complete Ogg stream ends with a page marked end-of-stream and nothing after it; a
// file that was cut short ends inside a page or after a page that is not the last.
bool VorbisEndsProperly(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 128 * 1024);  // more than one page
    std::vector<char> bytes(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(bytes.data(), tail)) return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(tail));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(tail));
    ogg_page page;
    bool lastEnds = false;
    long consumed = 0;
    for (;;) {
        // A positive result is the size of a whole page, a negative one the number of bytes
        // skipped, and 0 asks for more data. Skipping at first is normal, since the tail usually
        // begins in the middle of a page.
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n == 0) break;
        consumed += n > 0 ? n : -n;
        if (n > 0) lastEnds = ogg_page_eos(&page) != 0;
    }
    ogg_sync_clear(&sync);
    // A page cut off by the end of the file is never returned and its bytes stay uncounted, so
    // consumed falls short of tail.
    return lastEnds && consumed == static_cast<long>(tail);
}

std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // can have in non-ASCII names.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

struct AudioStream::Decoder {
    VorbisFile file;
    int rate = AudioClip::kSampleRate;
};

AudioStream::~AudioStream() = default;

// Needs room for frames * channels_ floats in out. Returns fewer frames at the end or at an error
// and does not throw for bad data; the first problem is kept in error_ and later ones do not
// replace it.
int AudioStream::Read(float* out, int frames) {
    if (!decoder_ || frames <= 0) return 0;
    std::string error;
    bool gap = false;
    const int got = ReadVorbis(decoder_->file.vf, channels_, decoder_->rate, out, frames, error, gap);
    position_ += got;
    if (gap && error.empty()) error = "damaged data; it plays with a gap";
    if (!error.empty() && error_.empty()) error_ = "audio clip '" + name_ + "': " + error;
    return got;
}

bool AudioStream::Seek(std::int64_t frame) {
    if (!decoder_) return false;
    // Zero is success. On failure position_ keeps its old value.
    if (ov_pcm_seek(&decoder_->file.vf, frame) != 0) {
        if (error_.empty()) error_ = "audio clip '" + name_ + "': cannot seek to frame " + std::to_string(frame);
        return false;
    }
    position_ = frame;
    return true;
}

AudioClip::AudioClip(std::string name, int channels) : name_(std::move(name)), channels_(channels) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int sampleRate,
                                              std::vector<float> interleaved) {
    if (channels < 1 || channels > 2)
        throw AudioLoadError("audio clip '" + name + "': only mono and stereo are supported");
    if (sampleRate < kMinSourceRate || sampleRate > kMaxSourceRate)
        throw AudioLoadError("audio clip '" + name + "': unsupported sample rate " + std::to_string(sampleRate) + " Hz");
    // Drops a trailing partial frame: 7 floats of stereo become 3 * 2 = 6.
    interleaved.resize(interleaved.size() / channels * channels);
    if (sampleRate != kSampleRate)
        interleaved = ResamplePcm(interleaved, channels, sampleRate, kSampleRate);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels));
    clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / channels;
    clip->samples_ = std::move(interleaved);
    // Uses up the once-flag. Otherwise Prepare would call Decode on a clip that has no file behind
    // it.
    std::call_once(clip->decodeOnce_, [] {});
    clip->decoded_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
    const std::string ext = Lower(path.extension().string());
    if (ext != ".wav" && ext != ".ogg") Fail(path, "unknown audio file type (expected .wav or .ogg)");
    RequireFile(path);
    if (name.empty()) name = path.stem().string();
    int channels = 0, rate = 0;
    std::int64_t frames = 0;
    Source source;
    if (ext == ".wav") {
        const WavInfo w = ReadWavHeader(path);
        channels = w.channels;
        rate = static_cast<int>(w.rate);
        frames = w.Frames();
        source = Source::Wav;
    } else {
        VorbisFile file;
        const VorbisInfo v = OpenVorbis(path, file);
        channels = v.channels;
        rate = v.rate;
        frames = v.frames;
        source = Source::Vorbis;
        if (!VorbisEndsProperly(path))
            Log::Warning("audio clip '", path.string(), "' is cut short (its last page is missing); it plays the ",
                         static_cast<double>(frames) / rate, " s that are there");
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels));
    clip->source_ = source;
    clip->path_ = path;
    clip->sourceRate_ = rate;
    clip->frames_ = MixerFrames(frames, rate);
    // AudioStream does not resample, so a file at another rate is decoded whole, however long it
    // is, and then falls under the limit below.
    clip->streamed_ = source == Source::Vorbis && rate == kSampleRate &&
                      static_cast<double>(frames) / rate > kStreamAfterSeconds;
    if (!clip->streamed_ && static_cast<double>(clip->frames_) / kSampleRate > kMaxDecodedSeconds)
        Fail(path, "too long to hold in memory (" + std::to_string(clip->frames_ / kSampleRate) + " s; at most " +
                       std::to_string(static_cast<int>(kMaxDecodedSeconds)) + " s)");
    return clip;
}

// Runs inside the call_once of Prepare, which is what makes writing samples_ from a const method
// orderly. It reads the file again by its path, so a file that vanished since LoadFile fails here.
void AudioClip::Decode() const {
    Pcm pcm = source_ == Source::Wav ? DecodeWav(path_) : DecodeVorbis(path_);
    if (pcm.sampleRate != kSampleRate) pcm.samples = ResamplePcm(pcm.samples, channels_, pcm.sampleRate, kSampleRate);
    samples_ = std::move(pcm.samples);
    frames_.store(static_cast<std::int64_t>(samples_.size()) / channels_, std::memory_order_release);
}

bool AudioClip::Prepare() const {
    if (streamed_) return true;
    std::call_once(decodeOnce_, [this] {
        // Caught inside the call_once on purpose: an exception that left it would keep the flag
        // unset, and each later call would try the broken file again.
        try {
            Decode();
        } catch (const AudioLoadError& e) {
            // Said once; the clip stays silent from now on.
            Log::Error(e.what());
            samples_.clear();
            frames_.store(0, std::memory_order_release);
        }
        decoded_.store(true, std::memory_order_release);
    });
    // False for a clip that failed and also for one with no samples.
    return !samples_.empty();
}

std::span<const float> AudioClip::Samples() const {
    if (streamed_ || !Prepare()) return {};
    // The span points into samples_, so the caller must keep the clip alive while using it.
    return samples_;
}

// Null for a clip that is held in memory, as well as on failure. Each stream opens the file for
// itself, so several can play one clip at different positions.
std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    if (!streamed_) return nullptr;
    std::unique_ptr<AudioStream> stream(new AudioStream());
    stream->decoder_ = std::make_unique<AudioStream::Decoder>();
    stream->channels_ = channels_;
    stream->name_ = path_.string();
    try {
        const VorbisInfo v = OpenVorbis(path_, stream->decoder_->file);
        // The path is opened anew and may hold another file by now; a different channel count
        // would break the layout that readers of the clip expect.
        if (v.channels != channels_ || v.rate != sourceRate_) Fail(path_, "the file changed since it was loaded");
        stream->decoder_->rate = v.rate;
    } catch (const AudioLoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    return stream;
}

std::vector<float> AudioClip::ReadAll() const {
    if (!streamed_) {
        auto s = Samples();
        return {s.begin(), s.end()};
    }
    // A streamed clip is decoded in full on each call and nothing is kept. Here AudioLoadError
    // reaches the caller, unlike in the branch above.
    Pcm pcm = DecodeVorbis(path_);
    return std::move(pcm.samples);
}

AudioClipRef LoadAudioAsset(const std::filesystem::path& assetsDir, const std::string& relativePath) {
    const std::filesystem::path rel(relativePath);
    // Judged by path component: "a/../b.ogg" is refused even though it would stay inside, while
    // "a..b.ogg" is an ordinary name.
    bool escapes = relativePath.empty() || rel.is_absolute() || rel.has_root_name();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) throw AudioLoadError("audio clip '" + relativePath + "': must be a path inside the assets folder");

    static std::mutex mutex;
    // Weak references, so the cache does not keep clips alive; an expired entry is replaced by the
    // next load.
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache;
    const std::string key = (assetsDir / rel).lexically_normal().string();
    // Held during the load too, so two threads asking for one file get the same clip instead of
    // loading it twice.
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
    // Going down in rate, the cutoff drops with the ratio, so that tones the new rate cannot carry
    // do not fold back as false ones. Halving the rate gives 0.5 * 0.96 = 0.48 and a half width of
    // about 33.3 input samples; going up gives 0.96 and about 16.7.
    const double cutoff = std::min(1.0, ratio) * 0.96;
    const double halfWidth = kZeroCrossings / cutoff;  // in input samples
    // The two extra entries are zero and give the interpolation a right-hand neighbour at the
    // edge. Going up in rate: ceil(8533.3) + 2 = 8536 entries.
    const int tableSize = static_cast<int>(std::ceil(halfWidth * kTableSteps)) + 2;
    std::vector<float> table(static_cast<std::size_t>(tableSize));
    for (int k = 0; k < tableSize; ++k) {
        double x = static_cast<double>(k) / kTableSteps;
        if (x >= halfWidth) {
            table[k] = 0.0f;
            continue;
        }
        double px = std::numbers::pi * cutoff * x;
        // At 0 the quotient would be 0/0; its limit is 1.
        double sinc = k == 0 ? 1.0 : std::sin(px) / px;
        double c = std::cos(std::numbers::pi * x / halfWidth);
        // 2 * c * c - 1 is the cosine of the doubled angle, which saves a second call. The window
        // is 1 in the middle and 0.42 - 0.5 + 0.08 = 0 at halfWidth.
        double blackman = 0.42 + 0.5 * c + 0.08 * (2 * c * c - 1);
        // The factor cutoff keeps the loudness: a wider kernel sums more input samples, so each
        // must weigh less.
        table[k] = static_cast<float>(cutoff * sinc * blackman);
    }
    auto kernel = [&](double x) {
        double pos = std::abs(x) * kTableSteps;
        auto i = static_cast<int>(pos);
        // Past the table the weight is zero; the test also keeps table[i + 1] in range.
        if (i + 1 >= tableSize) return 0.0f;
        float f = static_cast<float>(pos - i);
        return table[i] + (table[i + 1] - table[i]) * f;
    };

    const std::int64_t outFrames =
        static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) * ratio));
    std::vector<float> out(static_cast<std::size_t>(outFrames * channels), 0.0f);
    for (std::int64_t j = 0; j < outFrames; ++j) {
        // The output frame's place in input frames, computed afresh from j so that rounding errors
        // do not add up over a long clip.
        const double t = static_cast<double>(j) / ratio;
        // The first input frame inside the kernel, clipped to the start as last is to the end.
        // Near both ends the missing neighbours count as silence.
        std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(t - halfWidth)) + 1);
        std::int64_t last = std::min<std::int64_t>(inFrames - 1, static_cast<std::int64_t>(std::floor(t + halfWidth)));
        // Room for two channels, so callers must have ruled out more, as CheckFormat and FromPcm
        // do.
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
