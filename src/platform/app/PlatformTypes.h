#pragma once

namespace Nabtopia::Platform {
class TypeRegistry;
// Registers the component types of every engine part, so data files can name them.
void RegisterPlatformTypes(TypeRegistry& registry);
}  // namespace Nabtopia::Platform
