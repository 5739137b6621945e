#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace Nabtopia::Platform {

// Where the mixer's output goes. A real device pulls samples on its own thread; the
// null device is moved on by the frame loop.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool IsNull() const { return false; }
    // Called once per engine frame with the unscaled frame time.
    virtual void Advance(double seconds) {}
};

// No sound card, no thread: playback advances in step with the engine's frames, so
// one-shots end and loops wrap on the simulated clock. Records every start.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer);
    ~NullAudioDevice() override;

    std::string Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    void Advance(double seconds) override;

    std::vector<PlayRecord> History() const { return mixer_.History(); }
    void ClearHistory() { mixer_.ClearHistory(); }

private:
    AudioMixer& mixer_;
    double pendingFrames_ = 0.0;  // fractions of a frame carried to the next call
};

// An SDL2 playback device at 48 kHz float stereo (SDL converts if the hardware differs).
class SdlAudioDevice final : public AudioDevice {
public:
    // driver: an SDL audio driver name ("dummy", "disk", "pulseaudio"...) or empty for
    // SDL's own choice. Returns null and fills `error` when no device opens.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, const std::string& driver,
                                                std::string& error);
    ~SdlAudioDevice() override;

    std::string Name() const override { return name_; }
    int BufferFrames() const { return bufferFrames_; }

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    int bufferFrames_ = 0;
    std::string name_;
};

}  // namespace Nabtopia::Platform
