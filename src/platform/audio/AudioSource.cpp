/*
 * Keeps one main mixer voice and a list of one-shot voices in step with a component's public
 * fields. Awake fetches the audio module and an owner id; without the module the source stays
 * silent. Play copies clip, loop and volume as it starts the voice, and Sync, run from Update and
 * OnEnable, compares those copies with the fields and passes differences on to the mixer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/audio/AudioSystem.h"

namespace Nabtopia::Platform {

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("loop", &AudioSource::loop);
    f.Field("volume", &AudioSource::volume);
}

void AudioSource::Awake() {
    audio_ = AudioSystem::Of(*this);
    if (audio_) owner_ = audio_->NewOwnerId();
}

bool AudioSource::isPlaying() const {
    // The clip comparison turns this false as soon as another clip is assigned, before Sync has
    // stopped the old voice.
    return audio_ && voice_ && isActiveAndEnabled() && clip == voiceClip_ && audio_->mixer().IsActive(voice_);
}

double AudioSource::time() const {
    if (!audio_ || !voice_) return 0.0;
    return static_cast<double>(audio_->mixer().Position(voice_)) / AudioMixer::kSampleRate;
}

void AudioSource::Play() {
    if (!audio_ || !isActiveAndEnabled()) return;
    AudioMixer& mixer = audio_->mixer();
    if (voice_) mixer.Stop(voice_);
    voice_ = 0;
    voiceClip_ = clip;
    voiceLoop_ = loop;
    voiceVolume_ = volume;
    // With no clip, voice_ stays 0, so Play then only stops the previous sound.
    if (clip) voice_ = mixer.Play(clip, volume, loop, owner_);
}

void AudioSource::Stop() {
    if (!audio_) return;
    if (voice_) audio_->mixer().Stop(voice_);
    voice_ = 0;
    voiceClip_.reset();
    EndOneShots();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!audio_ || !isActiveAndEnabled() || !oneShot) return;
    AudioMixer& mixer = audio_->mixer();
    // Finished one-shots are pruned before a new one is added, so the list does not grow with
    // every shot.
    std::erase_if(oneShots_, [&](const auto& s) { return !mixer.IsActive(s.first); });
    if (VoiceId id = mixer.Play(oneShot, volume * volumeScale, false, owner_, true))
        oneShots_.emplace_back(id, volumeScale);
}

void AudioSource::OnEnable() {
    if (!audio_) return;
    if (voice_) audio_->mixer().SetPaused(voice_, false);
    Sync();
}

void AudioSource::OnDisable() {
    if (!audio_) return;
    if (voice_) audio_->mixer().SetPaused(voice_, true);
    EndOneShots();
}

void AudioSource::Update() { Sync(); }

void AudioSource::OnDestroy() {
    if (!audio_) return;
    // Both kinds of voice were started with owner_, so one call ends them all.
    audio_->mixer().StopOwner(owner_);
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::Sync() {
    if (!audio_) return;
    AudioMixer& mixer = audio_->mixer();
    // A new clip stops the old one; it plays when Play is called.
    if (voice_ && clip != voiceClip_) {
        mixer.Stop(voice_);
        voice_ = 0;
        voiceClip_.reset();
    }
    if (voice_ && loop != voiceLoop_) {
        mixer.SetLoop(voice_, loop);
        voiceLoop_ = loop;
    }
    if (volume != voiceVolume_) {
        if (voice_) mixer.SetVolume(voice_, volume);
        for (const auto& [id, scale] : oneShots_) mixer.SetVolume(id, volume * scale);
        voiceVolume_ = volume;
    }
}

void AudioSource::EndOneShots() {
    for (const auto& s : oneShots_) audio_->mixer().Stop(s.first);
    oneShots_.clear();
}

}  // namespace Nabtopia::Platform
