#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {
// Registers every component type of the game (and of the engine parts it uses) so
// that data files can name them.
void RegisterGameTypes(Platform::TypeRegistry& registry);
}  // namespace Nabtopia::Game
