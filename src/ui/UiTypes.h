#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
}

namespace Nabtopia::Game {
// Makes the interface shell's components known to data files.
void RegisterUiShellTypes(Platform::TypeRegistry& registry);
}  // namespace Nabtopia::Game
