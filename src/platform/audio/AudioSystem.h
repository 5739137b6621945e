#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace Nabtopia::Platform {

struct AudioOptions {
    bool headless = false;  // no device at all: the null device from the start
    std::string driver;     // SDL audio driver to ask for; empty lets SDL choose
};

// The mixer and the device it plays on. Without a device that opens, playback falls
// back to the null device (logged once), so the game runs the same with no sound card.
// As an engine module it is created by the first audio component, moves the null
// device on at the start of every frame, logs what streams met, and is silent while the
// application is paused.
class AudioSystem final : public EngineModule {
public:
    explicit AudioSystem(const AudioOptions& options);
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio, created on first use; null for objects in no engine (templates).
    static AudioSystem* Of(const Component& component);

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    // The null device when playback runs without sound, else null.
    NullAudioDevice* nullDevice() { return device_->IsNull() ? static_cast<NullAudioDevice*>(device_.get()) : nullptr; }

    // Once per engine frame with the unscaled frame time.
    void Advance(double unscaledSeconds) { device_->Advance(unscaledSeconds); }

    // Sound is heard only while at least one listener is enabled.
    void AddListener();
    void RemoveListener();
    int listenerCount() const { return listeners_; }
    void SetVolume(float volume);  // the listener's master volume
    float volume() const { return volume_; }

    // Owner ids for sources; never 0.
    std::uint64_t NewOwnerId() { return nextOwner_++; }

private:
    void ApplyMaster();

    AudioMixer mixer_;  // declared first: the device's thread reads it until the device closes
    std::unique_ptr<AudioDevice> device_;
    Engine* engine_ = nullptr;
    int frameSystem_ = 0;
    int listeners_ = 0;
    float volume_ = 1.0f;
    std::uint64_t nextOwner_ = 1;
};

}  // namespace Nabtopia::Platform
