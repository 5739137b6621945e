/*
 * Feeds an AudioMixer in one of two ways: the null device turns frame time into whole-frame
 * Advance calls, while SDL pulls samples through Callback into Mix. Both hold the mixer by
 * reference, so it must outlive them.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cmath>

namespace Nabtopia::Platform {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) { mixer_.SetRecording(true); }

NullAudioDevice::~NullAudioDevice() { mixer_.SetRecording(false); }

void NullAudioDevice::Advance(double seconds) {
    // The negated test also turns NaN away.
    if (!(seconds > 0.0)) return;
    pendingFrames_ += seconds * AudioMixer::kSampleRate;
    // At 0.7 ms a call, 33.6 frames pass on 33 and carry 0.6; the next call makes 34.2 and passes
    // 34.
    double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.Advance(static_cast<std::int64_t>(whole));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, const std::string& driver,
                                                     std::string& error) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next open chooses afresh
    if (started != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 512;  // about 11 ms: short enough for button clicks to feel immediate
    want.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer; the object is on the heap, so returning the unique_ptr does not
    // move it.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = std::string("no audio device opened: ") + SDL_GetError();
        // device_ is still 0, so the destructor skips its own quit and the subsystem is released
        // exactly once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->bufferFrames_ = have.samples;
    const char* current = SDL_GetCurrentAudioDriver();
    device->name_ = std::string("sdl:") + (current ? current : "?");
    // SDL opens devices paused, so the callback first runs after this, once the fields above are
    // set.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Nabtopia::Platform
