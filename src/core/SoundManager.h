#pragma once
// Plays every sound of the game by number: one-shots, one looping effect at a time and
// the current machine's music; applies the player's music and sound switches.

#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioSource.h"

namespace Nabtopia::Game {

class SoundManager : public Platform::Component {
    NAB_COMPONENT(SoundManager)
public:
    static SoundManager* Instance() { return instance_; }
    static void Describe(Platform::Fields<SoundManager>& f);

    // Clip index played for a one-shot number, and for a looping number.
    static int OneShotClip(int number);
    static int LoopClip(int number);

    void Awake() override;
    void OnDestroy() override;

    void PlaySfx(int number);
    // By clip index, without looking at the sound switch (callers check it).
    void PlayClip(int clipIndex);
    void PlayLoopSfx(int number);
    void StopLoopSfx();
    void PlayMachineBgm();
    void ApplySettings(bool playNow);
    // which 0 is music, 1 is sounds.
    void SetAudioOption(int which, bool on);
    void SyncFlags();
    void FadeBgmTo(const Platform::AudioClipRef& clip);

    std::vector<Platform::AudioClipRef> clips;
    Platform::Ref<Platform::AudioSource> sfxSource;
    Platform::Ref<Platform::AudioSource> loopSource;
    Platform::Ref<Platform::AudioSource> musicSource;
    bool musicSnapshot = false;
    bool soundsSnapshot = false;
    bool loopPlaying = false;
    // Set for 0.1 s after a prize collision sound, so that knocks do not pile up.
    static inline bool collisionMuted = false;

private:
    Platform::AudioClipRef ClipAt(int index) const;
    Platform::AudioClipRef CurrentMusic() const;
    void RaiseChangedFlags();
    static inline SoundManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
