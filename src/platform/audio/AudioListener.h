#pragma once

#include "platform/Component.h"
#include "platform/audio/AudioTypes.h"

namespace Nabtopia::Platform {

class AudioSystem;

// The ears of the scene: sound is heard while at least one listener is enabled and active.
class AudioListener : public Component {
    NAB_COMPONENT(AudioListener)

public:
    static void Describe(Fields<AudioListener>& f) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* audio_ = nullptr;
    bool counted_ = false;
};

}  // namespace Nabtopia::Platform
