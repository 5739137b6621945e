#include "platform/app/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"

namespace Nabtopia::Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterAudioTypes(registry);
}

}  // namespace Nabtopia::Platform
