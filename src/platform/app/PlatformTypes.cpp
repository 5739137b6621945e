/*
 * Fills the given registry by calling one registration function each for animation, audio, UI,
 * rendering and physics.
 */
#include "platform/app/PlatformTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderScene.h"
#include "platform/ui/UiTypes.h"

namespace Nabtopia::Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterAnimTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPhysicsTypes(registry);
}

}  // namespace Nabtopia::Platform
