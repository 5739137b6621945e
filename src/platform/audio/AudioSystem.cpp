#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/Log.h"

namespace Nabtopia::Platform {

AudioSystem::AudioSystem(const AudioOptions& options) {
    if (!options.headless) {
        std::string error;
        device_ = SdlAudioDevice::Open(mixer_, options.driver, error);
        if (!device_) Log::Warning("audio: ", error, "; playing without sound");
    }
    if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_);
    ApplyMaster();
}

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(AudioOptions{engine.options().headless, ""}) {
    engine_ = &engine;
    // Input runs first in the frame: sounds started last frame have played for the time
    // that has passed since.
    frameSystem_ = engine.AddSystem(LoopStage::Input, [this] {
        Advance(engine_->time().unscaledDeltaTime);
        for (const std::string& error : mixer_.TakeStreamErrors()) Log::Warning(error);
    }, -100);
    // A paused application is silent, as a phone's is; its sounds go on where they were.
    engine.AddPauseListener([this](bool paused) { mixer_.SetSuspended(paused); });
    if (engine.applicationPaused()) mixer_.SetSuspended(true);
}

AudioSystem::~AudioSystem() {
    if (engine_) engine_->RemoveSystem(frameSystem_);
    device_.reset();
}

AudioSystem* AudioSystem::Of(const Component& component) {
    Engine* engine = component.gameObject().engine();
    return engine ? &engine->Module<AudioSystem>() : nullptr;
}

void AudioSystem::AddListener() {
    ++listeners_;
    ApplyMaster();
}

void AudioSystem::RemoveListener() {
    listeners_ = std::max(0, listeners_ - 1);
    ApplyMaster();
}

void AudioSystem::SetVolume(float volume) {
    volume_ = volume;
    ApplyMaster();
}

void AudioSystem::ApplyMaster() { mixer_.SetMasterVolume(listeners_ > 0 ? volume_ : 0.0f); }

}  // namespace Nabtopia::Platform
