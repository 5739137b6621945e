#pragma once

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioTypes.h"

namespace Nabtopia::Platform {

class AudioSystem;

// Plays one clip (Play/Stop, optionally looping) plus any number of fire-and-forget
// one-shots. A disabled source is silent: its clip pauses where it is and resumes when
// the source is enabled again; Play is needed to start it over. One-shots end when the
// source is disabled, stopped or destroyed. Play and PlayOneShot on a source that is
// not enabled and active do nothing.
class AudioSource : public Component {
    NAB_COMPONENT(AudioSource)

public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1.0f;

    static void Describe(Fields<AudioSource>& f);

    // The clip is playing (not stopped, not finished, source enabled).
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;
    // The owner id on this source's voices and on the null device's play records.
    std::uint64_t audioOwner() const { return owner_; }

    void Play();
    void Stop();
    // Plays `oneShot` once over whatever the source plays, at volume * volumeScale.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Brings the mixer in line with the fields, which game code sets directly.
    void Sync();
    void EndOneShots();

    AudioSystem* audio_ = nullptr;  // the engine's; lives until after the scene is gone
    std::uint64_t owner_ = 0;
    VoiceId voice_ = 0;
    AudioClipRef voiceClip_;
    bool voiceLoop_ = false;
    float voiceVolume_ = 1.0f;
    std::vector<std::pair<VoiceId, float>> oneShots_;  // voice, volume scale
};

}  // namespace Nabtopia::Platform
