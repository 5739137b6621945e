#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {
// The claw machine's component types, for data files.
void RegisterMachineTypes(Platform::TypeRegistry& registry);
}  // namespace Nabtopia::Game
