/*
 * Registers with the AudioSystem found in Awake; counted_ pairs each AddListener with one
 * RemoveListener, even if enabling or disabling repeats.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace Nabtopia::Platform {

void AudioListener::Awake() { audio_ = AudioSystem::Of(*this); }

void AudioListener::OnEnable() {
    if (!audio_ || counted_) return;
    audio_->AddListener();
    counted_ = true;
}

void AudioListener::OnDisable() {
    if (!audio_ || !counted_) return;
    audio_->RemoveListener();
    counted_ = false;
}

}  // namespace Nabtopia::Platform
