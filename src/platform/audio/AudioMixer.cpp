/*
 * Mixes voices for two threads under one mutex. Play prepares the clip before locking, then adds a
 * voice; the other game-side setters change flags and levels that the next Mix or Advance acts on.
 * Mix glides each voice's gain, adds its samples into the output, then applies the master gain and
 * the limiter; Advance moves the same state on without samples. Either may mark a voice finished,
 * but only Play removes it, through Collect.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nabtopia::Platform {

namespace {

// std::clamp would let NaN through, and one such gain would spoil the whole sum; infinities also
// become 0, not 1.
float ClampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Moves `gain` towards `target` by at most `step`.
float Glide(float gain, float target, float step) {
    // The min and max land exactly on the target, which the equality tests on gain in Mix rely on.
    if (gain < target) return std::min(target, gain + step);
    return std::max(target, gain - step);
}

// Transparent below the knee, then bends smoothly towards full scale, so a pile-up of
// loud sounds saturates gently instead of wrapping or hard-clipping at the device.
float SoftLimit(float x) {
    constexpr float kKnee = 0.85f;
    constexpr float kRoom = 1.0f - kKnee;
    float a = std::abs(x);
    if (a <= kKnee) return x;
    // An input of 1.0 gives 0.85 + 0.15 * tanh(1), about 0.964; the curve leaves the knee with
    // slope 1 and levels off towards 1.
    float y = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0 ? -y : y;
}

}  // namespace

AudioMixer::AudioMixer() { voices_.reserve(64); }

// The pointer is good only while mutex_ is held, since Play may erase from or grow voices_.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Collect() {
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                         std::uint64_t owner, bool oneShot) {
    if (!clip) return 0;
    // Outside the lock: the device thread must not wait for a decode.
    std::unique_ptr<AudioStream> stream;
    if (clip->IsStreamed()) {
        stream = clip->OpenStream();
        if (!stream) return 0;
    } else if (!clip->Prepare()) {
        return 0;
    }
    // Checked after Prepare, because decoding can replace the header's count with the exact one.
    if (clip->Frames() == 0) return 0;
    // Allocated before locking too; a stereo stream gets room for 1024 * 2 = 2048 floats.
    std::vector<float> chunk(stream ? static_cast<std::size_t>(kStreamChunkFrames * clip->Channels()) : 0);
    std::lock_guard lock(mutex_);
    Collect();
    Voice v;
    v.length = clip->Frames();
    v.stream = std::move(stream);
    v.chunk = std::move(chunk);
    v.id = nextId_++;
    v.owner = owner;
    v.volume = ClampVolume(volume);
    v.gain = v.volume;  // starts at full level: the attack belongs to the clip
    v.loop = loop;
    v.oneShot = oneShot;
    if (recording_)
        history_.push_back({owner, clip->Name(), loop, oneShot, v.volume, time_});
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    // Only a request: Mix fades the voice out before finishing it, while IsActive turns false at
    // once.
    if (Voice* v = Find(id)) v->stopped = true;
}

void AudioMixer::StopOwner(std::uint64_t owner) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.stopped = true;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetOwnerPaused(std::uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

bool AudioMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Finished voices stay in the list until a later Play, so finding one does not mean it is
    // active.
    return v && !v->finished && !v->stopped;
}

std::int64_t AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->position : 0;
}

std::vector<VoiceState> AudioMixer::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> out;
    for (auto& v : voices_)
        if (!v.finished && !v.stopped)
            out.push_back({v.id, v.owner, v.clip, v.loop, v.oneShot, v.paused, v.volume, v.position});
    return out;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = ClampVolume(volume);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::SetSuspended(bool suspended) {
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
}

bool AudioMixer::suspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

std::vector<std::string> AudioMixer::TakeStreamErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(streamErrors_, {});
}

int AudioMixer::ReadStream(Voice& v, int frames) {
    AudioStream& s = *v.stream;
    // The voice moved without decoding (the null device, a pause part-way through a chunk).
    if (s.position() != v.position) s.Seek(v.position);
    // A seek that leaves the decoder elsewhere yields 0 frames, which Mix takes as the end of the
    // clip.
    const int got = s.position() == v.position ? s.Read(v.chunk.data(), frames) : 0;
    if (!s.error().empty() && !v.streamErrorSaid) {
        v.streamErrorSaid = true;
        streamErrors_.push_back(s.error());
    }
    return got;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    // Suspending aims the master gain at 0; voices still run until it gets there.
    const float master = suspended_ ? 0.0f : master_;
    // Suspended and faded out: every voice holds its place.
    if (suspended_ && masterGain_ == 0.0f) {
        time_ += frames;
        return;
    }
    for (auto& v : voices_) {
        if (v.finished) continue;
        const bool halting = v.paused || v.stopped;
        const float target = halting ? 0.0f : v.volume;
        // The step is set afresh for each call: from 1 to 0 it is 1/240, done in about 240 frames.
        // The 1e-6 floor keeps the steps of a ramp spread over short buffers from shrinking
        // without end.
        const float step = std::max(std::abs(target - v.gain), 1e-6f) / kRampFrames;
        const int ch = v.clip->Channels();
        int i = 0;
        // Each pass handles one run, cut off at the end of the buffer, the clip or the chunk; a
        // short loop can wrap many times in one call.
        while (i < frames) {
            if (halting && v.gain == 0.0f) {
                if (v.stopped) v.finished = true;
                break;  // paused: hold the position where it went quiet
            }
            // Reached, for example, when a looping stream yields nothing at position 0: its length
            // becomes 0, and without this test the loop would wrap forever.
            if (v.length <= 0) {
                v.finished = true;
                break;
            }
            int run = static_cast<int>(std::min<std::int64_t>(frames - i, v.length - v.position));
            const float* src;
            if (v.stream) {
                run = std::min(run, kStreamChunkFrames);
                const int got = ReadStream(v, run);
                if (got < run) {
                    // The file holds less than its header said: its end is here.
                    v.length = v.position + got;
                    run = got;
                }
                src = v.chunk.data();
            } else {
                src = v.clip->Samples().data() + v.position * ch;
            }
            float* dst = out + static_cast<std::ptrdiff_t>(i) * kChannels;
            int k = 0;
            for (; k < run && v.gain != target; ++k) {
                v.gain = Glide(v.gain, target, step);
                float l = src[k * ch], r = src[k * ch + ch - 1];
                dst[2 * k] += l * v.gain;
                dst[2 * k + 1] += r * v.gain;
            }
            const float g = v.gain;
            // A voice at zero volume adds nothing but still moves on.
            if (g != 0.0f) {
                if (ch == 1) {
                    for (; k < run; ++k) {
                        float x = src[k] * g;
                        dst[2 * k] += x;
                        dst[2 * k + 1] += x;
                    }
                } else {
                    for (; k < run; ++k) {
                        dst[2 * k] += src[2 * k] * g;
                        dst[2 * k + 1] += src[2 * k + 1] * g;
                    }
                }
            }
            // Pausing from full gain in a 512-frame run uses about 240 frames, so the position
            // stops where the fade ended. A stream has then decoded further, and ReadStream seeks
            // back on resume.
            const int used = (halting && g == 0.0f) ? k : run;
            v.position += used;
            i += used;
            if (v.position >= v.length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.position = 0;
            }
        }
    }
    // The master glides after the sum, with one gain for both channels, and the limiter comes last
    // so that it sees the final level.
    const float masterStep = std::max(std::abs(master - masterGain_), 1e-6f) / kRampFrames;
    for (int i = 0; i < frames; ++i) {
        if (masterGain_ != master) masterGain_ = Glide(masterGain_, master, masterStep);
        out[2 * i] = SoftLimit(out[2 * i] * masterGain_);
        out[2 * i + 1] = SoftLimit(out[2 * i + 1] * masterGain_);
    }
    time_ += frames;
}

void AudioMixer::Advance(std::int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (suspended_) {
        // With no samples to fade, the gain jumps straight to the value that Mix would glide to.
        masterGain_ = 0.0f;
        time_ += frames;
        return;
    }
    for (auto& v : voices_) {
        if (v.finished) continue;
        if (v.stopped) {
            v.finished = true;
            continue;
        }
        v.gain = v.paused ? 0.0f : v.volume;
        if (v.paused) continue;
        const std::int64_t length = v.length;
        if (length <= 0) {
            v.finished = true;
            continue;
        }
        v.position += frames;
        // A loop can wrap several times in one step: length 100, position 90 and 250 frames give
        // 340, which becomes 40.
        if (v.position >= length) {
            if (v.loop)
                v.position %= length;
            else
                v.finished = true;
        }
    }
    masterGain_ = master_;
    time_ += frames;
}

std::int64_t AudioMixer::Time() const {
    std::lock_guard lock(mutex_);
    return time_;
}

void AudioMixer::SetRecording(bool on) {
    std::lock_guard lock(mutex_);
    // Turning recording off keeps the history; only ClearHistory empties it.
    recording_ = on;
}

std::vector<PlayRecord> AudioMixer::History() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void AudioMixer::ClearHistory() {
    std::lock_guard lock(mutex_);
    history_.clear();
}

}  // namespace Nabtopia::Platform
