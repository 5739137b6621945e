/*
 * Registers ParticleBurst, the one component type entered here, with the given registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/TypeRegistry.h"
#include "platform/anim/ParticleBurst.h"

namespace Nabtopia::Platform {

void RegisterAnimTypes(TypeRegistry& registry) { registry.Register<ParticleBurst>(); }

}  // namespace Nabtopia::Platform
