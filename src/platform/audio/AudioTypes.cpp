/*
 * Loads clip fields from JSON path strings and registers the audio components, so that data files
 * can describe sources together with their sounds.
 */
#include "platform/audio/AudioTypes.h"

#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace Nabtopia::Platform {

void FieldTraits<AudioClipRef>::Load(const Json& j, AudioClipRef& out, LoadContext& ctx) {
    // Cleared first, so a JSON null means no clip whatever the field held before.
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected the path of a sound file under the assets folder");
    if (!ctx.resources) ctx.Fail("no assets folder to load the sound from");
    try {
        out = LoadAudioAsset(ctx.resources->assetsDir(), j.get<std::string>());
    } catch (const AudioLoadError& e) {
        ctx.Fail(e.what());
    }
}

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Register<AudioSource>();
    registry.Register<AudioListener>();
}

}  // namespace Nabtopia::Platform
