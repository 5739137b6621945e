/*
 * Plays sounds through three audio sources: one-shots, a looping effect and music. A sound number
 * becomes a clip index through OneShotClip or LoopClip, and ClipAt then looks the clip up. The
 * music and sound switches live in the game manager's user and are read afresh by the methods that
 * need them. SetAudioOption changes a switch and its sources at once, then compares both switches
 * with the snapshots last taken by ApplySettings or SyncFlags to set the UI manager's flags.
 */
#include "core/SoundManager.h"

#include "core/GameManager.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioListener.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
// Without a game manager (a scene of its own, the end of the run) there is no player to
// ask: music and sounds count as off, and settings changed then go nowhere.
User& Player() {
    if (GameManager* gm = GameManager::Instance()) return gm->user;
    static User none;
    // Reset on every call, so a switch that SetAudioOption turned on in this object reads as off
    // again the next time.
    none = User{};
    return none;
}

bool IsLoopNumber(int n) { return n == 8 || n == 18 || n == 29 || n == 33; }
}  // namespace

void SoundManager::Describe(Fields<SoundManager>& f) {
    f.Field("clips", &SoundManager::clips)
        .Field("sfxSource", &SoundManager::sfxSource)
        .Field("loopSource", &SoundManager::loopSource)
        .Field("musicSource", &SoundManager::musicSource);
}

int SoundManager::OneShotClip(int number) {
    // A refused number gives index 0, not silence: PlaySfx(40) still asks for clips[0] and plays
    // it if that entry holds a clip.
    if (number < 1 || number > 36) return 0;
    if (number == 8 || number == 29 || number == 33) return 0;  // looping sounds
    return number;
}

int SoundManager::LoopClip(int number) { return IsLoopNumber(number) ? number : 0; }

void SoundManager::Awake() {
    instance_ = this;
    if (!gameObject().GetComponent<AudioListener>()) gameObject().AddComponent<AudioListener>();
}

void SoundManager::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake; destroying the older one must
    // not clear it.
    if (instance_ == this) instance_ = nullptr;
}

AudioClipRef SoundManager::ClipAt(int index) const {
    // A clip table shorter than the numbers is a scene fault: play nothing, never crash.
    if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
    return clips[static_cast<size_t>(index)];
}

AudioClipRef SoundManager::CurrentMusic() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    int m = gm->user.currMachineId;
    if (m < 0 || m >= static_cast<int>(gm->machines.size())) return nullptr;
    return gm->machines[static_cast<size_t>(m)].bgm;
}

void SoundManager::PlaySfx(int number) {
    if (!Player().sounds) return;
    if (AudioClipRef c = ClipAt(OneShotClip(number))) sfxSource->PlayOneShot(c);
}

void SoundManager::PlayClip(int clipIndex) {
    if (AudioClipRef c = ClipAt(clipIndex)) sfxSource->PlayOneShot(c);
}

void SoundManager::PlayLoopSfx(int number) {
    if (!Player().sounds) return;
    loopPlaying = true;
    loopSource->clip = ClipAt(LoopClip(number));
    loopSource->Play();
}

void SoundManager::StopLoopSfx() {
    loopPlaying = false;
    loopSource->clip = nullptr;
    loopSource->Stop();
}

void SoundManager::PlayMachineBgm() {
    musicSource->clip = CurrentMusic();
    musicSource->Play();
}

void SoundManager::ApplySettings(bool playNow) {
    const User& u = Player();
    musicSource->SetEnabled(u.music);
    // The snapshot is the baseline for RaiseChangedFlags, so settings applied here do not count as
    // a change.
    musicSnapshot = u.music;
    if (u.music) {
        musicSource->clip = CurrentMusic();
        if (playNow) musicSource->Play();
    }
    sfxSource->SetEnabled(u.sounds);
    loopSource->SetEnabled(u.sounds);
    soundsSnapshot = u.sounds;
}

void SoundManager::SetAudioOption(int which, bool on) {
    User& u = Player();
    if (which == 0) {
        if (on) {
            u.music = true;
            AudioClipRef music = CurrentMusic();
            if (musicSource->clip != music) musicSource->clip = music;
            musicSource->SetEnabled(true);
            musicSource->Play();
        } else {
            u.music = false;
            musicSource->SetEnabled(false);
        }
    } else if (which == 1) {
        u.sounds = on;
        sfxSource->SetEnabled(on);
        loopSource->SetEnabled(on);
    }
    RaiseChangedFlags();
}

void SoundManager::RaiseChangedFlags() {
    const User& u = Player();
    // Compared with the baseline, not counted per toggle: music switched off and on again matches
    // the snapshot, and both flags drop back to false.
    bool changed = u.music != musicSnapshot || u.sounds != soundsSnapshot;
    if (UiManager* ui = UiManager::Instance()) {
        ui->saveOnClose = changed;
        ui->soundSettingsChanged = changed;
    }
}

void SoundManager::SyncFlags() {
    // Makes the current switches the new baseline; saveOnClose keeps its value.
    if (UiManager* ui = UiManager::Instance()) ui->soundSettingsChanged = false;
    musicSnapshot = Player().music;
    soundsSnapshot = Player().sounds;
}

void SoundManager::FadeBgmTo(const AudioClipRef& clip) {
    if (!Player().music) return;
    Ref<AudioSource> source = musicSource;
    // Both captures are copies, because the callback runs after this method has returned; the
    // source is checked on each step as it may be gone by then.
    Tweens::Value(gameObject(), 1.0f, 0.0f, 0.15f).OnUpdate([source, clip](float v) {
        if (!source) return;
        source->volume = v;
        // The clip changes only at the exact end value 0, and the volume returns to 1 before the
        // new clip starts.
        if (v == 0.0f) {
            source->volume = 1.0f;
            source->clip = clip;
            source->Play();
        }
    });
}

}  // namespace Nabtopia::Game
