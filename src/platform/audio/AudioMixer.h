#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

#include <string>

namespace Nabtopia::Platform {

using VoiceId = std::uint64_t;  // 0 is "no voice"

// What a voice is doing now, for tests and the sources.
struct VoiceState {
    VoiceId id = 0;
    std::uint64_t owner = 0;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    float volume = 1.0f;
    std::int64_t position = 0;  // frames into the clip
};

// One start of a clip, kept while recording (the null device records).
struct PlayRecord {
    std::uint64_t owner = 0;
    std::string clip;
    bool loop = false;
    bool oneShot = false;
    float volume = 1.0f;
    std::int64_t frame = 0;  // mixer time of the start, in output frames
};

// Sums every playing voice into 48 kHz stereo float. The device thread calls Mix or
// Advance; everything else is called from the game thread. One lock guards both sides.
class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    // Gain changes (volume, pause, stop, master) glide over this many frames so they never click.
    static constexpr int kRampFrames = 240;

    AudioMixer();

    // Decodes a clip on its first play (here, on the game thread) or opens a stream of it
    // for this voice; 0 when there is nothing to play.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                 std::uint64_t owner = 0, bool oneShot = false);
    void Stop(VoiceId id);
    void StopOwner(std::uint64_t owner);  // every voice of one source
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    void SetPaused(VoiceId id, bool paused);
    void SetOwnerPaused(std::uint64_t owner, bool paused);

    // True while the voice exists and has not ended or been stopped (paused counts).
    bool IsActive(VoiceId id) const;
    std::int64_t Position(VoiceId id) const;
    std::vector<VoiceState> Voices() const;

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // The application's pause: everything fades out and holds its place until resumed.
    void SetSuspended(bool suspended);
    bool suspended() const;
    // Problems that streams met while playing (damaged or cut data), to be logged on the
    // game thread; each voice says its problem once.
    std::vector<std::string> TakeStreamErrors();

    // Device side. Mix writes `frames` interleaved stereo frames (overwriting `out`);
    // Advance moves playback on without producing samples.
    void Mix(float* out, int frames);
    void Advance(std::int64_t frames);
    std::int64_t Time() const;  // frames mixed or advanced so far

    void SetRecording(bool on);
    std::vector<PlayRecord> History() const;
    void ClearHistory();

private:
    struct Voice {
        VoiceId id;
        std::uint64_t owner;
        std::shared_ptr<const AudioClip> clip;
        std::int64_t position = 0;
        float volume = 1.0f;
        float gain = 0.0f;  // current, gliding towards the target
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        bool stopped = false;   // asked to stop; fading out
        bool finished = false;  // silent for good; removed on the game thread
        std::int64_t length = 0;  // frames; a stream that ends early shortens it
        std::unique_ptr<AudioStream> stream;  // streamed clips: this voice's decoder
        std::vector<float> chunk;             // and the frames it decoded last
        bool streamErrorSaid = false;
    };
    static constexpr int kStreamChunkFrames = 1024;
    // The next `frames` frames of a streamed voice into its chunk; fewer at its end.
    int ReadStream(Voice& v, int frames);

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Collect();  // drop finished voices (game thread, so clips are never freed while mixing)

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
    float masterGain_ = 1.0f;
    std::int64_t time_ = 0;
    bool suspended_ = false;
    std::vector<std::string> streamErrors_;
    bool recording_ = false;
    std::vector<PlayRecord> history_;
};

}  // namespace Nabtopia::Platform
