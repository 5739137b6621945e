#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {
// The control components, for data files.
void RegisterControlTypes(Platform::TypeRegistry& registry);
}  // namespace Nabtopia::Game
