#pragma once
// Data-file support for audio: clip fields name their file under the assets folder
// ("sounds/click.ogg"), and the audio components are registered by name.

#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClip.h"

namespace Nabtopia::Platform {

template <>
struct FieldTraits<AudioClipRef> {
    static void Load(const Json& j, AudioClipRef& out, LoadContext& ctx);
    static void Copy(const AudioClipRef& from, AudioClipRef& to, CopyContext&) { to = from; }
};

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace Nabtopia::Platform
